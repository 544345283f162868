// The sheet-type table, its lookups and creating layouts by class name.
#include "CardCatalog.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// One row as the naming rule predicts it: the shown name, the class name CreateCard builds from,
// and the sample picture path.
struct ExpectedType {
    std::string displayName;
    std::string className;
    std::string samplePicture;
};

// The table's rows follow from one naming rule, which the settings file and the shipped
// pictures depend on.
std::vector<ExpectedType> TypesByNamingRule()
{
    // All full types come first and then the mini ones, each count down before across, because the
    // test compares rows by position; 10 counts × 2 directions plus 9 × 2 minis plus 3 customer
    // rows gives 41 rows.
    const int counts[] = {20, 30, 40, 50, 60, 70, 75, 80, 90, 100};
    std::vector<ExpectedType> types;
    for (const bool mini : {false, true}) {
        for (const int n : counts) {
            // The 100-question sheet has no mini type, so that pair of rows is skipped.
            if (mini && n == 100)
                continue;
            for (const bool down : {true, false}) {
                // Example: n = 75, down = false, mini = true gives "75题答题卡横选迷你", "card75h_mini"
                // and "Gridora/sample-pics/QMK4C75TH_MINI.bmp", the same row DisplayNameLookups
                // expects.
                const std::string number = std::to_string(n);
                types.push_back({number + (down ? "题答题卡竖选" : "题答题卡横选") + (mini ? "迷你" : ""),
                                 "card" + number + (down ? "v" : "h") + (mini ? "_mini" : ""),
                                 "Gridora/sample-pics/QMK4C" + number + "T" + (down ? "V" : "H") +
                                     (mini ? "_MINI" : "") + ".bmp"});
            }
        }
    }
    // The three customer rows close the table, numbered 1 to 3 in the display name, class name and
    // picture alike.
    for (const std::string i : {"1", "2", "3"})
        types.push_back({"定制答题卡" + i, "customcard" + i, "Gridora/sample-pics/customcard" + i + ".bmp"});
    return types;
}

// Length in code page 936, where every Chinese character of these names takes two bytes.
std::size_t GbkLength(std::string_view utf8)
{
    // Each ASCII byte counts one, each UTF-8 lead byte counts two and continuation bytes
    // (10xxxxxx) count nothing; "60题" gives 1 + 1 + 2 = 4.
    std::size_t length = 0;
    for (const unsigned char c : utf8) {
        if (c < 0x80)
            length += 1;
        else if ((c & 0xC0) != 0x80)
            length += 2;
    }
    return length;
}

// Demangles the dynamic type so a row can be checked against the class actually built; a failed
// demangle yields an empty name, which fails the comparison.
std::string DynamicClassName(const Card& card)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with std::free.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(card).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : "";
}

// Row order and every field must match the rule exactly, and each display name must fit 18 bytes
// in code page 936.
TEST(CardCatalog, TableFollowsTheNamingRuleAndFitsTheSettingsBuffer)
{
    const std::vector<ExpectedType> expected = TypesByNamingRule();
    const auto table = CardTypeTable();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Reports the failing row counted from one.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(table[i].displayName, expected[i].displayName);
        EXPECT_EQ(table[i].className, expected[i].className);
        EXPECT_EQ(table[i].samplePicture, expected[i].samplePicture);
        // "75题答题卡横选迷你" takes 2 + 8 × 2 = 18 bytes, exactly the limit.
        EXPECT_LE(GbkLength(table[i].displayName), 18u);
    }
}

// Checks each row builds its own class and that both lookups lead back to the same row.
TEST(CardCatalog, EveryRowCreatesItsOwnClassWithItsQuestionCount)
{
    for (const CardType& type : CardTypeTable()) {
        SCOPED_TRACE(std::string(type.className));
        const auto card = CreateCard(type.className);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(DynamicClassName(*card), type.className);
        if (type.className.starts_with("card")) {
            // substr(4) of "card75h_mini" is "75h_mini", and stoi stops at the first non-digit,
            // giving 75; customer names carry no count and are skipped.
            EXPECT_EQ(card->getmaxanswernum(), std::stoi(std::string(type.className.substr(4))));
        }
        // Comparing addresses requires the lookups to return the table's own row, not an equal
        // copy.
        EXPECT_EQ(FindCardTypeByClassName(type.className), &type);
        EXPECT_EQ(FindCardTypeByDisplayName(type.displayName), &type);
    }
}

// Only the exact, case-sensitive class name of a table row is accepted: padding, other case, a
// missing direction, a mini that does not exist and customer classes outside the table all give
// null.
TEST(CardCatalog, OnlyExactClassNamesCreateALayout)
{
    for (const std::string_view name : {"Card20v", "CARD20V", "card20v ", " card20v", "card20", "customcard4",
                                        "customcard5", "Card", "", "card100v_mini", "card20v_MINI"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(CreateCard(name), nullptr);
        EXPECT_EQ(FindCardTypeByClassName(name), nullptr);
    }
    // A name with an embedded terminator is not the name before it.
    EXPECT_EQ(CreateCard(std::string_view("card20v\0x", 9)), nullptr);
}

// A null className marks a display name that must find no row.
TEST(CardCatalog, DisplayNameLookups)
{
    struct Case {
        std::string_view displayName;
        const char* className; // null: no row
        const char* samplePicture;
    };
    // Spaces inside or after a name, a class name in place of a display name and the empty string
    // all miss.
    const Case cases[] = {
        {"75题答题卡横选迷你", "card75h_mini", "Gridora/sample-pics/QMK4C75TH_MINI.bmp"},
        {"70题答题卡竖选", "card70v", "Gridora/sample-pics/QMK4C70TV.bmp"},
        {"定制答题卡3", "customcard3", "Gridora/sample-pics/customcard3.bmp"},
        {"75题答题卡横选 迷你", nullptr, nullptr},
        {"75题答题卡横选迷你 ", nullptr, nullptr},
        {"75题答题卡横选", "card75h", "Gridora/sample-pics/QMK4C75TH.bmp"},
        {"100题答题卡竖选迷你", nullptr, nullptr},
        {"card20v", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.displayName));
        const CardType* type = FindCardTypeByDisplayName(c.displayName);
        if (!c.className) {
            EXPECT_EQ(type, nullptr);
            continue;
        }
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->className, c.className);
        EXPECT_EQ(type->samplePicture, c.samplePicture);
    }
}

// The customer class name holds no question count, so this sheet's 45 questions are checked here.
TEST(CardCatalog, CustomerSheetsComeFromTheCustomerLibrary)
{
    const auto card = CreateCard("customcard3");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(DynamicClassName(*card), "customcard3");
    EXPECT_EQ(card->getmaxanswernum(), 45);
}

} // namespace
