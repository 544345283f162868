// GBK conversion and byte counting at the file boundary.
#include "Gbk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
        // Also valid GBK, where it reads as three Chinese characters: a share of Chinese no larger.
        {"王李", "王李"},
        // GBK read as GB18030, so a character GBK lacks comes out as written.
        {"0101,\x95\x34\xB2\x35", "0101,𠮷"},
        // Not UTF-8 (an overlong "/", a surrogate, a sequence cut short), so GBK.
        {"\xC0\xAF", "蜡"},
        {ToGbk("张") + "\xED\xA0\xB0\xA1", "张頎啊"},
        {"\xE5\x88", "\xE9\x8D\x92"},
        // Broken units within the encoding the mark names.
        {"\xEF\xBB\xBF" "a\xE5\x88" "b", "a" + replacement + "b"},
        {std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), "a" + replacement + "b"},
        {std::string("\xFE\xFF\0" "a\0", 5), "a" + replacement},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(OutsideTextToUtf8(bytes), utf8) << bytes;
}

namespace {

// Whether iconv converts the whole of the bytes, stops at a sequence the end cuts short, or finds one
// it cannot convert.
enum class Conversion { Whole, CutShort, Invalid };

Conversion Convert(iconv_t descriptor, std::string_view bytes)
{
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char out[32];
    char* outAt = out;
    std::size_t outLeft = sizeof out;
    if (iconv(descriptor, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1))
        return Conversion::Whole;
    return errno == EINVAL ? Conversion::CutShort : Conversion::Invalid;
}

// The GBK bytes of every character in GB2312's two-byte rows.
std::vector<std::string> Gb2312Characters()
{
    const iconv_t gb2312 = iconv_open("UTF-8", "GB2312");
    std::vector<std::string> characters;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            if (Convert(gb2312, bytes) == Conversion::Whole)
                characters.push_back(bytes);
        }
    }
    iconv_close(gb2312);
    return characters;
}

// Every pair of GB2312 characters whose GBK bytes are also valid UTF-8: a pair is, when its first
// character is valid UTF-8 and so is its second, or when its first is the start of a longer UTF-8
// sequence that the second completes.
std::vector<std::string> Gb2312PairsValidAsUtf8()
{
    const iconv_t utf8 = iconv_open("UTF-8", "UTF-8");
    const std::vector<std::string> characters = Gb2312Characters();
    std::vector<std::string> whole;
    std::vector<std::string> cutShort;
    for (const std::string& character : characters) {
        const Conversion conversion = Convert(utf8, character);
        if (conversion != Conversion::Invalid)
            (conversion == Conversion::Whole ? whole : cutShort).push_back(character);
    }
    std::vector<std::string> pairs;
    for (const std::string& first : whole)
        for (const std::string& second : whole)
            pairs.push_back(first + second);
    for (const std::string& first : cutShort) {
        for (const std::string& second : characters) {
            if (Convert(utf8, first + second) == Conversion::Whole)
                pairs.push_back(first + second);
        }
    }
    iconv_close(utf8);
    return pairs;
}

} // namespace

// A GBK name made only of characters whose bytes are also valid UTF-8 (谢韦: D0 BB CE A4, "лΤ" in
// UTF-8) is read as the Chinese it is, for every such pair of GB2312 characters.
TEST(Gbk, GbkTextThatIsAlsoValidUtf8ReadsAsChinese)
{
    const std::vector<std::string> pairs = Gb2312PairsValidAsUtf8();
    EXPECT_GT(pairs.size(), 1'000'000u);
    std::size_t misread = 0;
    for (const std::string& pair : pairs) {
        const std::string read = OutsideTextToUtf8(pair);
        if (read != FromGbk(pair) && ++misread <= 10)
            ADD_FAILURE() << FromGbk(pair) << " read as " << read;
    }
    EXPECT_EQ(misread, 0u);
    EXPECT_EQ(OutsideTextToUtf8(ToGbk("ID,Name,Class\r\n0101,谢韦,1\r\n")), "ID,Name,Class\r\n0101,谢韦,1\r\n");
}
