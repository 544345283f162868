// Sweeps every layout for the geometry the grid readers rely on: cells inside, apart and complete.
#include "CardCatalog.h"
#include "CustomCards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>; // column, row

// Owns the layout it names; the display name also decides which direction checks apply.
struct NamedLayout {
    std::string name;
    std::string displayName; // empty for layouts the program never offers
    std::unique_ptr<Card> card;
};

// Every offered sheet type plus the customer sheets that exist but are never offered.
std::vector<NamedLayout> AllLayouts()
{
    std::vector<NamedLayout> layouts;
    for (const CardType& type : CardTypeTable())
        layouts.push_back({std::string(type.className), std::string(type.displayName), CreateCard(type.className)});
    // The table has no rows for these two, and CreateCard refuses their names, so they are built
    // directly.
    layouts.push_back({"customcard4", "", std::make_unique<customcard4>()});
    layouts.push_back({"customcard5", "", std::make_unique<customcard5>()});
    return layouts;
}

// Each exam-number column holds the ten digits 0 to 9 top down from getcodey(); four columns give
// 40 cells.
std::vector<Cell> ExamNumberCells(const Card& card)
{
    std::vector<Cell> cells;
    for (int digitColumn = 0; digitColumn < card.getcodenum(); ++digitColumn)
        for (int digit = 0; digit <= 9; ++digit)
            cells.emplace_back(card.getcodex() + digitColumn, card.getcodey() + digit);
    return cells;
}

// A question whose getrord is 1 lays its options along its row, otherwise down its column; with
// pointx 5, pointy 10 and four options across, the cells are (5,10) to (8,10).
std::vector<Cell> OptionCells(const Card& card)
{
    std::vector<Cell> cells;
    for (int q = 1; q <= card.getmaxanswernum(); ++q) {
        const bool right = card.getrord(q) == 1;
        for (int k = 0; k < card.getpointsize(q); ++k)
            cells.emplace_back(card.getpointx(q) + (right ? k : 0), card.getpointy(q) + (right ? 0 : k));
    }
    return cells;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// Sweeps every layout, the two unoffered customer sheets included.
TEST(LayoutInvariants, EveryLayoutKeepsItsCellsInsideApartAndComplete)
{
    for (const NamedLayout& layout : AllLayouts()) {
        SCOPED_TRACE(layout.name);
        ASSERT_NE(layout.card, nullptr);
        const Card& card = *layout.card;
        const int n = card.getmaxanswernum();
        EXPECT_EQ(card.getcodenum(), 4);

        for (int q = 1; q <= n; ++q) {
            SCOPED_TRACE(q);
            EXPECT_TRUE(card.getrord(q) == 0 || card.getrord(q) == 1);
            EXPECT_GE(card.getpointsize(q), 1);
            // The option number must fit the last decimal digit of a mark code.
            EXPECT_LE(card.getpointsize(q), 8);
        }

        const std::vector<Cell> exam = ExamNumberCells(card);
        const std::vector<Cell> options = OptionCells(card);
        const std::set<Cell> examSet(exam.begin(), exam.end());
        const std::set<Cell> optionSet(options.begin(), options.end());
        // A set smaller than its vector means two option cells share a place.
        EXPECT_EQ(optionSet.size(), options.size()) << "two option cells coincide";
        for (const Cell& cell : options)
            EXPECT_FALSE(examSet.contains(cell)) << "option cell in the exam-number area at " << cell.first << "," << cell.second;

        // On the 75-question sheets questions 71 to 75 have eight options, four more each, so 5 ×
        // 4 = 20 extra cells.
        const int extraFor75 = n == 75 ? 20 : 0;
        EXPECT_EQ(static_cast<int>(options.size()), 4 * n + extraFor75);

        // The outer columns and rows are never sampled; the inner edge is always used.
        std::vector<Cell> all = exam;
        all.insert(all.end(), options.begin(), options.end());
        // Columns and rows below 2 or at xnum and ynum are never used by any cell.
        for (const auto& [column, row] : all) {
            EXPECT_TRUE(column >= 2 && column <= card.getxnum() - 1) << "column " << column;
            EXPECT_TRUE(row >= 2 && row <= card.getynum() - 1) << "row " << row;
        }
        // The largest used column and row must reach xnum - 1 and ynum - 1, so the grid is no
        // larger than its cells need.
        EXPECT_EQ(std::ranges::max(all, {}, &Cell::first).first, card.getxnum() - 1);
        EXPECT_EQ(std::ranges::max(all, {}, &Cell::second).second, card.getynum() - 1);
    }
}

// Layouts whose display name carries neither direction marker, the customer sheets and the
// unoffered ones, are left out.
TEST(LayoutInvariants, DirectionAndOptionCountFollowTheSheetType)
{
    for (const NamedLayout& layout : AllLayouts()) {
        const bool down = Contains(layout.displayName, "竖选");
        if (!down && !Contains(layout.displayName, "横选"))
            continue;
        SCOPED_TRACE(layout.name);
        const int n = layout.card->getmaxanswernum();
        for (int q = 1; q <= n; ++q) {
            // The eight-option questions of the 75-question sheets always run right.
            const bool eightOptionRow = n == 75 && q >= 71;
            // On a down sheet every question runs down except the eight-option rows; an across
            // sheet runs right throughout.
            EXPECT_EQ(layout.card->getrord(q), down && !eightOptionRow ? 0 : 1) << "question " << q;
            EXPECT_EQ(layout.card->getpointsize(q), eightOptionRow ? 8 : 4) << "question " << q;
        }
    }
}

// Getters for a question off the sheet return the question number itself, and the subjective-item
// getters return 0 for every item tried.
TEST(LayoutInvariants, QuestionsOutsideTheSheetReturnTheirNumber)
{
    for (const NamedLayout& layout : AllLayouts()) {
        SCOPED_TRACE(layout.name);
        const Card& card = *layout.card;
        for (const int q : {0, -5, card.getmaxanswernum() + 1, 1000}) {
            EXPECT_EQ(card.getrord(q), q);
            EXPECT_EQ(card.getpointx(q), q);
            EXPECT_EQ(card.getpointy(q), q);
            EXPECT_EQ(card.getpointsize(q), q);
        }
        for (const int item : {-1, 0, 1, 1000}) {
            EXPECT_EQ(card.getsubjectiveitemscorex(item), 0);
            EXPECT_EQ(card.getsubjectiveitemscorey(item), 0);
            EXPECT_EQ(card.getsubjectiveitemscorevorh(item), 0);
        }
    }
}

// A mini sheet is its full sheet without the three top rows.
TEST(LayoutInvariants, MiniSheetsAreFullSheetsMovedUpThreeRows)
{
    // Eighteen minis are expected: nine counts with two directions each, as 100 has none.
    int minis = 0;
    for (const CardType& type : CardTypeTable()) {
        std::string_view name = type.className;
        if (!name.ends_with("_mini"))
            continue;
        ++minis;
        SCOPED_TRACE(std::string(name));
        const auto mini = CreateCard(name);
        // Dropping the five characters of "_mini" names the full sheet.
        const auto full = CreateCard(name.substr(0, name.size() - 5));
        ASSERT_NE(full, nullptr);
        const int n = full->getmaxanswernum();
        EXPECT_EQ(mini->getmaxanswernum(), n);
        EXPECT_EQ(mini->getcodenum(), full->getcodenum());
        EXPECT_EQ(mini->getxnum(), full->getxnum());
        EXPECT_EQ(mini->getynum(), full->getynum() - 3);
        EXPECT_EQ(mini->getcodex(), full->getcodex());
        EXPECT_EQ(mini->getcodey(), 3);
        // The range runs one past each end, where both layouts return the question number
        // unshifted.
        for (int q = -1; q <= n + 1; ++q) {
            EXPECT_EQ(mini->getrord(q), full->getrord(q)) << q;
            EXPECT_EQ(mini->getpointx(q), full->getpointx(q)) << q;
            EXPECT_EQ(mini->getpointsize(q), full->getpointsize(q)) << q;
            const bool onSheet = q >= 1 && q <= n;
            EXPECT_EQ(mini->getpointy(q), onSheet ? full->getpointy(q) - 3 : q) << q;
        }
    }
    EXPECT_EQ(minis, 18);
}

} // namespace
