// The checks of dialog fields: what an integer field accepts, and what a failed field keeps.
#include "FieldChecks.h"

#include <gtest/gtest.h>

using namespace qmk;

// Accepted: blanks around the number, one leading sign and leading zeros. Refused: empty or blank
// text, inner blanks or letters, two signs, a lone sign, a decimal, and a value too large for int.
TEST(FieldChecks, AnIntegerFieldHoldsOneNumberAndBlanksAroundIt)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"42", 42}, {" -7 ", -7}, {"+5", 5}, {"0012", 12},
        {"", std::nullopt}, {"  ", std::nullopt}, {"5a", std::nullopt}, {"4 2", std::nullopt},
        {"+-5", std::nullopt}, {"+", std::nullopt}, {"1.5", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFieldInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldChecks, AFailedFieldKeepsOrStoresItsValueAsTheFrameworkDoes)
{
    // Text that is no number leaves the member as it was. An out-of-range number is stored and
    // still reported. A number within 0..10 is stored with no message.
    int member = 7;
    EXPECT_EQ(ExchangeInteger("x", 0, 10, member), "请键入一个整数。");
    EXPECT_EQ(member, 7);
    EXPECT_EQ(ExchangeInteger("11", 0, 10, member), "请填入一个在0和10之间的整数。");
    EXPECT_EQ(member, 11);
    EXPECT_EQ(ExchangeInteger("10", 0, 10, member), std::nullopt);
    EXPECT_EQ(member, 10);

    std::string text;
    EXPECT_EQ(ExchangeText("初一初二", 8, text), std::nullopt);  // 8 bytes in code page 936
    // Nine bytes against a limit of 8: the message comes back, yet the text is still stored.
    EXPECT_EQ(ExchangeText("初一初二a", 8, text), "请填入不多于8个的字符。");
    EXPECT_EQ(text, "初一初二a");
}
