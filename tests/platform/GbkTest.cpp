// GBK conversion and byte counting at the file boundary.
#include "Gbk.h"

#include <gtest/gtest.h>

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
