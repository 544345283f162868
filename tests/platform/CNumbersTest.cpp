// Numbers read like atoi/atof and printed like printf, whatever the user's language.
#include "CNumbers.h"

#include <gtest/gtest.h>

#include <climits>

#include <clocale>
#include <utility>

using namespace qmk;

TEST(CNumbers, ReadLikeTheCLibrary)
{
    const std::pair<const char*, int> integers[] = {
        {"30", 30}, {"", 0}, {"abc", 0}, {"12x", 12}, {" -7", -7}, {"+5", 5}, {"99999999999", INT_MAX}};
    for (const auto& [text, value] : integers)
        EXPECT_EQ(LeadingInteger(text), value) << text;
    EXPECT_EQ(LeadingInteger64("20230101001"), 20230101001LL);

    const std::pair<const char*, double> reals[] = {
        {"1.5", 1.5}, {" 2", 2.0}, {"-", 0.0}, {"", 0.0}, {"1,5", 1.0}, {".5", 0.5},
        {"3.", 3.0},  {"abc", 0.0}, {"inf", 0.0}, {"-1.25", -1.25}, {"12x", 12.0}, {"+4", 4.0}};
    for (const auto& [text, value] : reals)
        EXPECT_DOUBLE_EQ(LeadingReal(text), value) << text;
}

TEST(CNumbers, PrintWithAPointInAnyLocale)
{
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a comma locale where one is installed
    EXPECT_EQ(FormatFixed(2, 1), "2.0");
    EXPECT_EQ(FormatFixed(0.5f, 1), "0.5");
    EXPECT_EQ(FormatFixed(12.25f, 1), "12.2"); // an exact tie rounds to even
    EXPECT_EQ(FormatFixed(85.0 / 3, 2), "28.33");
    std::setlocale(LC_NUMERIC, "C");
}
