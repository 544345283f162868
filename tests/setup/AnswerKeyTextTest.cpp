// Reading the answer key from text: the line grammar, its normalisation and its error messages.
#include "AnswerKeyPrinters.h"
#include "AnswerKeyText.h"
#include "PeakMemory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace qmk;

namespace {

// Both messages are compared verbatim with parse.error, so the parser's wording and these
// constants must change together.
constexpr const char* kFormatError = "答案录入格式有误，请检查";
constexpr const char* kDataError = "数据有误，请检查";

// Builds the item a four-field single-choice line gives: an empty judge mode and a zero partial
// score.
AnswerKeyItem Single(int number, const char* answer, float score)
{
    return {number, "单选", score, answer, "", 0};
}

} // namespace

TEST(AnswerKeyText, TheTabExampleWithItsTitleGivesThreeQuestions)
{
    // The last argument is the highest question number on the sheet; with 20, the cases below
    // refuse 21 and 0.
    const KeyTextParse parse = ParseAnswerKeyText(KeyTextExample(KeyTextSeparator::Tab), KeyTextSeparator::Tab, 20);
    ASSERT_FALSE(parse.error) << *parse.error;
    const std::vector<AnswerKeyItem> expected = {
        Single(1, "A", 1.0f),
        {2, "多选", 2.0f, "BCD", "严格判断", 0.0f},
        {3, "多选", 2.0f, "ACD", "允许漏选", 1.0f},
    };
    EXPECT_EQ(parse.items, expected);
    // The normalised text drops the title line, joins the remaining lines with CRLF and ends
    // without a line break.
    EXPECT_EQ(parse.text, "1\tS\tA\t1.0\r\n2\tM\tBCD\t2.0\tSC\t0.0\r\n3\tM\tACD\t2.0\tMA\t1.0");
}

TEST(AnswerKeyText, LinesAreReadOrRefusedWithTheirMessage)
{
    struct Case {
        const char* text;
        KeyTextSeparator separator;
        std::optional<std::string> error;
        // Items are compared only when no error is expected, so refused cases leave this empty.
        std::vector<AnswerKeyItem> items; // when there is no error
    };
    const auto comma = KeyTextSeparator::Comma;
    const auto blank = KeyTextSeparator::Blank;
    const auto tab = KeyTextSeparator::Tab;
    // Blank-separated text takes exactly two spaces, and three are refused. Five fields are read
    // as four. A blank line, or a line such as ABC, ends the key, while x,S,C,1.0 after valid
    // lines is an error. A first line that fails to read, even one with a leading space, is
    // dropped as a title. Type X reads as 多选. Mode SC zeroes the partial score, while an unknown
    // mode such as XX becomes 允许漏选 and keeps 1.5.
    const Case cases[] = {
        {"1，S，A，1.0", comma, std::nullopt, {Single(1, "A", 1)}},
        {"1  S  A  1.0", blank, std::nullopt, {Single(1, "A", 1)}},
        {"1   S   A   1.0", blank, kFormatError, {}},
        {"1,S,A", comma, kFormatError, {}},
        {"1,S,A,1,2", comma, kFormatError, {}},
        {"1,S,A,1.0,SC", comma, std::nullopt, {Single(1, "A", 1)}},
        {"1,S,,1.0", comma, kDataError, {}},
        {"1,S,A,1.0\n\n2,S,B,1.0", comma, std::nullopt, {Single(1, "A", 1)}},
        {"1,S,A,1.0\r\n2,S,B,2.5\r\n", comma, std::nullopt, {Single(1, "A", 1), Single(2, "B", 2.5f)}},
        {" 1,S,A,1.0\n2,S,B,1.0", comma, std::nullopt, {Single(2, "B", 1)}},
        {"题号\n5,S,A,1.0\n9,S,C,2", comma, std::nullopt, {Single(5, "A", 1), Single(9, "C", 2)}},
        {"", comma, std::nullopt, {}},
        {"1,S,A,1.0\nABC\n2,S,B,1.0", comma, std::nullopt, {Single(1, "A", 1)}},
        {"1\tX\tAB\t2\t\t\n", tab, std::nullopt, {{1, "多选", 2, "AB", "", 0}}},
        {"1,M,AB,2,SC,1.5", comma, std::nullopt, {{1, "多选", 2, "AB", "严格判断", 0}}},
        {"1,M,AB,2,XX,1.5", comma, std::nullopt, {{1, "多选", 2, "AB", "允许漏选", 1.5f}}},
        // Question numbers must exist on the chosen sheet.
        {"21,S,A,1.0", comma, kDataError, {}},
        {"0,S,A,1.0", comma, kDataError, {}},
        // An answer names each option of a question at most once, and a question has at most eight.
        {"1,M,ABCDEFGH,2", comma, std::nullopt, {{1, "多选", 2, "ABCDEFGH", "", 0}}},
        {"1,M,ABCDEFGHA,2", comma, kDataError, {}},
        {"1,S,A,1.0\n2,S,B,1.0\nx,S,C,1.0", comma, kDataError, {}},
    };
    for (const Case& c : cases) {
        const KeyTextParse parse = ParseAnswerKeyText(c.text, c.separator, 20);
        // The input text is streamed with each failure, so a failing case names itself in the
        // loop.
        EXPECT_EQ(parse.error, c.error) << c.text;
        if (!c.error) {
            EXPECT_EQ(parse.items, c.items) << c.text;
        }
    }
}

TEST(AnswerKeyText, NormalisedTextIsWhatTheEditShowsAgain)
{
    // The full-width comma becomes an ASCII comma and the title line is dropped. A run of three
    // blanks shortens to two, and a title-only text normalises to nothing.
    EXPECT_EQ(ParseAnswerKeyText("题号\r\n1，S，A，1.0", KeyTextSeparator::Comma, 20).text, "1,S,A,1.0");
    EXPECT_EQ(ParseAnswerKeyText("1   S", KeyTextSeparator::Blank, 20).text, "1  S");
    EXPECT_EQ(ParseAnswerKeyText("标题", KeyTextSeparator::Blank, 20).text, "");
}

TEST(AnswerKeyText, AKeyHoldsAtMost199Questions)
{
    std::string text;
    for (int line = 0; line < 199; ++line)
        text += std::to_string(line % 20 + 1) + ",S,A,1\n";
    const KeyTextParse full = ParseAnswerKeyText(text, KeyTextSeparator::Comma, 20);
    EXPECT_FALSE(full.error);
    EXPECT_EQ(full.items.size(), 199u);

    // The 200th line pushes the key over the 199-item limit and is refused as a data error.
    const KeyTextParse over = ParseAnswerKeyText(text + "1,S,A,1\n", KeyTextSeparator::Comma, 20);
    EXPECT_EQ(over.error, kDataError);
}

// 199 lines of the longest key line take under 8 KB; a text beyond 64 KB is refused before it is read, so
// a paste of megabytes costs its own bytes and no line of it is split.
TEST(AnswerKeyText, ATextLongerThanAnyKeyIsRefusedUnread)
{
    std::string key;
    for (int line = 0; line < 199; ++line)
        key += std::to_string(line % 20 + 1) + "\tM\tABCDEFGH\t100.0\tMA\t50.0\r\n";
    // Pads the 199 longest lines with newlines to exactly 64 KiB; the trailing empty lines add no
    // items, and this size is still read.
    const std::string longest = key + std::string((64 << 10) - key.size(), '\n');
    const KeyTextParse read = ParseAnswerKeyText(longest, KeyTextSeparator::Tab, 20);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.items.size(), 199u);

    // 8 MiB of bare newlines is well past the limit and would be a very large number of lines if
    // it were split.
    const std::string newlines(8 << 20, '\n');
    for (const std::string& text : {longest + "\n", newlines}) {
        const PeakMemoryGrowth memory;
        const KeyTextParse refused = ParseAnswerKeyText(text, KeyTextSeparator::Tab, 20);
        // Peak growth may cover a copy of the text plus 4 MiB of slack, but per-line storage for
        // millions of lines would exceed that bound.
        EXPECT_LT(memory.bytes(), 2 * text.size() + (4 << 20)) << text.size();
        EXPECT_EQ(refused.error, "答案文本超过64KB，请只输入标准答案");
        EXPECT_TRUE(refused.items.empty());
        // A refused text comes back unchanged as the normalised text, so the edit keeps what was
        // pasted.
        EXPECT_EQ(refused.text, text);
    }
}
