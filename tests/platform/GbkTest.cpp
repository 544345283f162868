// GBK conversion and byte counting at the file boundary.
#include "Gbk.h"

#include <gtest/gtest.h>

#include <optional>

using namespace qmk;

TEST(Gbk, RoundTripsChineseAndCountsBytes)
{
    const std::string text = "初一,张三,3班";
    const std::string gbk = ToGbk(text);
    EXPECT_EQ(gbk.size(), 13u); // 5 Chinese characters of 2 bytes, 2 commas, a digit
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xB3u); // 初 = B3 F5
    EXPECT_EQ(FromGbk(gbk), text);
    EXPECT_EQ(GbkByteLength("初一年级abc"), 11u);
}

TEST(Gbk, BadInputNeverFails)
{
    EXPECT_EQ(ToGbk("a😀b"), "a?b");
    // A broken UTF-8 sequence costs only its own bytes, never the characters after it.
    const std::pair<std::string, std::string> broken[] = {
        {"\xE4" "ab,c", "?ab,c"}, {"x\xE5\x88" ",1", "x?,1"}, {"\xF0\x9F" "12", "?12"}, {"\x80" "a", "?a"}};
    for (const auto& [utf8, gbk] : broken)
        EXPECT_EQ(ToGbk(utf8), gbk);
    EXPECT_EQ(FromGbk("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(Gbk, TruncationStopsBeforeASplitCharacter)
{
    EXPECT_EQ(TruncateToGbkBytes("初一初二初三", 12), "初一初二初三");
    EXPECT_EQ(TruncateToGbkBytes("初一初二初三", 11), "初一初二初");
    EXPECT_EQ(TruncateToGbkBytes("a初一", 2), "a");
    EXPECT_EQ(TruncateToGbkBytes("abc", 0), "");
}

TEST(Gbk, FindsTheFirstCharacterItCannotHold)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"阿卜杜热合曼·阿卜杜克热木·买买提", std::nullopt}, {"Tavrin 3班", std::nullopt}, {"", std::nullopt},
        {"刘䶮", "䶮"}, {"a😀b😀", "😀"}, {"张\xEF\xBF\xBD", "\xEF\xBF\xBD"}, {"x\xE5\x88" ",1", "\xE5\x88"},
    };
    for (const auto& [utf8, lacking] : cases)
        EXPECT_EQ(FirstCharacterNotInGbk(utf8), lacking) << utf8;
}

// Text that other programs saved: their byte-order mark decides; without one, UTF-8 that holds more
// than ASCII is UTF-8 and anything else GBK. What no encoding can read becomes U+FFFD.
TEST(Gbk, ReadsOutsideTextInTheEncodingItWasSavedIn)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {ToGbk("考号,姓名\r\n1,张三"), "考号,姓名\r\n1,张三"},
        {"考号,姓名\r\n1,张三", "考号,姓名\r\n1,张三"},
        {"\xEF\xBB\xBF" "1,张三", "1,张三"},
        {std::string("\xFF\xFE" "1\0,\0\x20\x5F\x09\x4E", 10), "1,张三"},
        {std::string("\xFE\xFF\0" "1\0,\x5F\x20\x4E\x09", 10), "1,张三"},
        {"0101,Tavrin,1", "0101,Tavrin,1"},
        // Not UTF-8 (an overlong "/", a surrogate, a sequence cut short), so GBK.
        {"\xC0\xAF", "蜡"},
        {ToGbk("张") + "\xED\xA0\x80", "张\xE9\xA0\x8E\xE2\x82\xAC"},
        {"\xE5\x88", "\xE9\x8D\x92"},
        // Broken units within the encoding the mark names.
        {"\xEF\xBB\xBF" "a\xE5\x88" "b", "a" + replacement + "b"},
        {std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), "a" + replacement + "b"},
        {std::string("\xFE\xFF\0" "a\0", 5), "a" + replacement},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(OutsideTextToUtf8(bytes), utf8) << bytes;
}
