// How result-list cells compare by column type, and the stable row order a sort gives.
#include "ListSort.h"

#include <gtest/gtest.h>

namespace {

struct CompareCase
{
    const char* a;
    const char* b;
    SortKey key;
    int expected;
};

class CompareCellsTest : public testing::TestWithParam<CompareCase>
{
};

TEST_P(CompareCellsTest, ComparesByTheColumnsType)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareCells(QString::fromUtf8(c.a), QString::fromUtf8(c.b), c.key), c.expected) << c.a << " vs " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Table, CompareCellsTest, testing::Values(
    CompareCase{"9", "10", SortKey::Integer, -1},           // by value, not by text
    CompareCase{"0012", "12", SortKey::Integer, 0},         // leading zeros do not count
    CompareCase{" 7班", "6", SortKey::Integer, 1},          // leading blanks skipped, trailing text ignored
    CompareCase{"+5", "-3", SortKey::Integer, 1},
    CompareCase{"abc", "0", SortKey::Integer, 0},           // no number reads as 0
    CompareCase{"12345678901", "2345678901", SortKey::Integer, 1}, // exam numbers beyond 32 bits
    CompareCase{"85.5", "85.25", SortKey::Real, 1},
    CompareCase{"9.5", "10", SortKey::Real, -1},
    CompareCase{"1e1", "9", SortKey::Real, 1},
    CompareCase{"", "0", SortKey::Real, 0},
    CompareCase{"nan", "-1", SortKey::Real, 1},             // read as 0
    CompareCase{"张三", "李四", SortKey::None, 0},
    CompareCase{"10", "9", SortKey::Class, 1},              // classes by number first
    CompareCase{"3班", "3班", SortKey::Class, 0},
    CompareCase{"高二(3)班", "高二(1)班", SortKey::Class, 1}, // then as written, so each class stands together
    CompareCase{"2023级2班", "2023级1班", SortKey::Class, 1},
    CompareCase{"2023级1班", "2024级1班", SortKey::Class, -1}));

TEST(SortedRowOrder, EqualRowsKeepTheirOrderInBothDirections)
{
    const QStringList cells{"3", "1", "3", "2", "1"};
    EXPECT_EQ(SortedRowOrder(cells, SortKey::Integer, true), (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(SortedRowOrder(cells, SortKey::Integer, false), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(SortedRowOrder(cells, SortKey::None, false), (std::vector<int>{0, 1, 2, 3, 4}));
}

} // namespace

TEST(SortState, HeaderClicksToggleOneColumnAndButtonsAlwaysReverse)
{
    enum Press { Header, Button };
    const struct {
        Press press;
        int column;
        bool ascending;
    } steps[] = {
        {Button, 3, false},  // the first press of a button after construction sorts descending
        {Button, 3, true},
        {Header, 3, false},  // the same column again reverses
        {Header, 0, true},   // another column sorts ascending
        {Button, 2, false},  // a button reverses whatever was sorted before
        {Header, 1, true},
    };
    SortState state;
    EXPECT_EQ(state.column, -1);
    for (const auto& step : steps) {
        if (step.press == Header)
            state.clickHeader(step.column);
        else
            state.pressButton(step.column);
        EXPECT_EQ(state.column, step.column);
        EXPECT_EQ(state.ascending, step.ascending) << step.column;
    }
}
