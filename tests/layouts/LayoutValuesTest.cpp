// Known readings of the printed sheets and of Card's own values, cell by cell.
#include "CardCatalog.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

namespace {

// CreateCard hands back layouts that are deleted through a Card pointer. Without a virtual
// destructor the layout's own destructor would not run, so the build stops here instead.
static_assert(std::has_virtual_destructor_v<Card>, "layouts are deleted through Card*");

// One question as read off a printed sheet. It holds the direction value that getrord must give
// (kDown or kRight), the cell that getpointx and getpointy must give, and the option count.
struct QuestionReading {
    std::string_view layout;
    int question;
    int rord;
    int x;
    int y;
    int options;
};

constexpr int kDown = 0;
constexpr int kRight = 1;

// Several questions from each layout, spread across the sheet. In this table only questions 71 and
// 73 of the 75-question layouts have 8 options rather than 4.
constexpr QuestionReading kQuestionReadings[] = {
    {"card20v", 7, kDown, 14, 6, 4},
    {"card20h", 7, kRight, 14, 6, 4},
    {"card30h", 13, kRight, 20, 7, 4},
    {"card75h", 1, kRight, 3, 25, 4},
    {"card75h", 2, kRight, 3, 26, 4},
    {"card75h", 5, kRight, 3, 29, 4},
    {"card75h", 6, kRight, 9, 5, 4},
    {"card75h", 70, kRight, 20, 24, 4},
    {"card75h", 71, kRight, 15, 25, 8},
    {"card75h", 76, 76, 76, 76, 76},
    {"card75v", 70, kDown, 12, 26, 4},
    {"card75v", 71, kRight, 15, 25, 8},
    {"card75v", 73, kRight, 15, 27, 8},
    {"card90v", 6, kDown, 13, 6, 4},
    {"card90v", 15, kDown, 22, 6, 4},
    {"card100v", 1, kDown, 6, 4, 4},
    {"card100v", 100, kDown, 26, 24, 4},
    {"card100h", 30, kRight, 12, 7, 4},
    {"card40h_mini", 31, kRight, 14, 14, 4},
    {"card20v_mini", 1, kDown, 7, 3, 4},
    {"card20v_mini", 16, kDown, 13, 9, 4},
    {"card75v_mini", 73, kRight, 15, 24, 8},
};

TEST(LayoutValues, QuestionCellsMatchThePrintedSheets)
{
    for (const QuestionReading& reading : kQuestionReadings) {
        SCOPED_TRACE(testing::Message() << reading.layout << " question " << reading.question);
        const auto card = CreateCard(reading.layout);
        // An unknown layout name ends the whole test here, not just this row, so the rows after it
        // go unchecked.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getrord(reading.question), reading.rord);
        EXPECT_EQ(card->getpointx(reading.question), reading.x);
        EXPECT_EQ(card->getpointy(reading.question), reading.y);
        EXPECT_EQ(card->getpointsize(reading.question), reading.options);
    }
}

// One sheet's header values: question count, grid columns and rows, and the column and row that
// getcodex and getcodey must give.
struct SheetReading {
    std::string_view layout;
    int questions;
    int columns;
    int rows;
    int codeColumn;
    int codeRow;
};

constexpr SheetReading kSheetReadings[] = {
    {"card20v", 20, 18, 16, 2, 6},
    {"card20v_mini", 20, 18, 13, 2, 3},
    {"card40h_mini", 40, 24, 19, 2, 3},
    {"card50h", 50, 25, 22, 3, 6},
    {"card70v_mini", 70, 25, 25, 3, 3},
    {"card75v", 75, 24, 30, 3, 6},
    {"card90h_mini", 90, 23, 29, 2, 3},
    {"card100h", 100, 27, 28, 2, 6},
};

TEST(LayoutValues, SheetHeadersMatchThePrintedSheets)
{
    for (const SheetReading& reading : kSheetReadings) {
        SCOPED_TRACE(reading.layout);
        const auto card = CreateCard(reading.layout);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getmaxanswernum(), reading.questions);
        EXPECT_EQ(card->getxnum(), reading.columns);
        EXPECT_EQ(card->getynum(), reading.rows);
        EXPECT_EQ(card->getcodex(), reading.codeColumn);
        EXPECT_EQ(card->getcodey(), reading.codeRow);
    }
}

TEST(LayoutValues, CardsOwnValues)
{
    // The base Card is built directly, not through CreateCard, so these are the base class's own
    // values rather than any layout's.
    const Card card;
    EXPECT_EQ(card.getmaxanswernum(), 200);
    EXPECT_EQ(card.getcodenum(), 4);
    EXPECT_EQ(card.getxnum(), 16);
    EXPECT_EQ(card.getynum(), 16);
    EXPECT_EQ(card.getcodex(), 100);
    EXPECT_EQ(card.getcodey(), 100);

    struct Expected { int question, x, y; };
    // Ten questions to a row. x runs 6 to 15 over questions 1–10 and again over 11–20, while y
    // goes from 6 to 12 for the second row. Question 21, 0 and -3 all give x -1 and y 0. For each
    // question tried, rord stays 1 (kRight) and options stay 4.
    for (const Expected e : {Expected{1, 6, 6}, {10, 15, 6}, {11, 6, 12}, {20, 15, 12},
                             {21, -1, 0}, {0, -1, 0}, {-3, -1, 0}}) {
        SCOPED_TRACE(e.question);
        EXPECT_EQ(card.getpointx(e.question), e.x);
        EXPECT_EQ(card.getpointy(e.question), e.y);
        EXPECT_EQ(card.getrord(e.question), 1);
        EXPECT_EQ(card.getpointsize(e.question), 4);
    }
    // Subjective item positions and orientation read 0 for every index tried: negative, zero, the
    // first, and far past any end.
    for (const int item : {-1, 0, 1, 1000}) {
        EXPECT_EQ(card.getsubjectiveitemscorex(item), 0);
        EXPECT_EQ(card.getsubjectiveitemscorey(item), 0);
        EXPECT_EQ(card.getsubjectiveitemscorevorh(item), 0);
    }
}

} // namespace
