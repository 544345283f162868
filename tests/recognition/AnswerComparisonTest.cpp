// The choice comparison rule: same options, options missing, or wrong.
#include "AnswerComparison.h"

#include <gtest/gtest.h>

TEST(AnswerComparisonTest, LengthAndMembershipDecide)
{
    struct Case {
        const char* key;
        const char* answer;
        int expected;
    };
    // An empty key or answer gives -1; otherwise every answer character must occur in the key,
    // case-sensitive, with repeats allowed ("AA" against "AB" is 0), and then equal length gives 0
    // and shorter gives 1.
    const Case cases[] = {
        {"BD", "BD", 0},     {"BD", "DB", 0},     {"ABCD", "AC", 1},  {"ABCD", "ABCDE", -1},
        {"ABCD", "ACE", -1}, {"A", "B", -1},      {"A", "", -1},      {"A", "漏选", -1},
        {"AB", "AA", 0},     {"ABC", "AA", 1},    {"ab", "AB", -1},   {"", "A", -1},
        {"", "", -1},        {"A B", " ", 1},     {"ABCDEFGH", "H", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareChoiceAnswer(c.key, c.answer), c.expected)
            << "key \"" << c.key << "\", answer \"" << c.answer << "\"";
}
