// Reading the answer key from text.
#include "AnswerKeyText.h"

#include "AnswerKeyOptions.h"
#include "CNumbers.h"
#include "Gbk.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "TextFile.h"

#include <algorithm>
#include <array>

namespace qmk {
namespace {

constexpr std::string_view kFormatError = "答案录入格式有误，请检查";
constexpr std::string_view kDataError = "数据有误，请检查";
constexpr std::size_t kShortestKeyLineBytes = 4;

struct SeparatorInfo {
    char character;
    std::string_view example;
};

// The array is indexed by the enum's value in InfoOf, so its entries must stay in the order Tab,
// Comma, Blank.
constexpr std::array<SeparatorInfo, 3> kSeparators{{
    {'\t', "题号 单/多选 答案 分值 多选判断 漏选得分\r\n1\tS\tA\t1.0\r\n2\tM\tBCD\t2.0\tSC\t0.0\r\n3\tM\tACD\t2.0\tMA\t1.0"},
    {',', "题号 单/多选 答案 分值 多选判断 漏选得分\r\n1,S,A,1.0\r\n2,M,BCD,2.0,SC,0.0\r\n3,M,ACD,2.0,MA,1.0"},
    {' ', "题号 单/多选 答案 分值 多选判断 漏选得分\r\n1 S A 1.0\r\n2 M BCD 2.0 SC 0.0\r\n3 M ACD 2.0 MA 1.0"},
}};

const SeparatorInfo& InfoOf(KeyTextSeparator separator)
{
    return kSeparators[static_cast<std::size_t>(separator)];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t pos = 0;
    // The search resumes after each match, so text that was just inserted is never scanned again.
    for (std::size_t found; (found = text.find(from, pos)) != std::string_view::npos; pos = found + from.size())
        result.append(text.substr(pos, found - pos)).append(to);
    return result.append(text.substr(pos));
}

// Spreadsheets and Chinese input methods leave full-width commas and doubled blanks in pasted text.
// One pass only: three blanks become two, as the format has always read them.
std::string Normalise(std::string_view text)
{
    return ReplaceAll(ReplaceAll(text, "，", ","), "  ", " ");
}

std::string WithoutTitleLine(std::string text)
{
    // Any first line that does not begin with a digit is dropped up to and including its newline.
    // A text with no newline at all is erased entirely.
    if (text.starts_with("题") || text.empty() || !IsDigit(text.front())) {
        const std::size_t lineEnd = text.find('\n');
        text.erase(0, lineEnd == std::string::npos ? std::string::npos : lineEnd + 1);
    }
    return text;
}

// Whatever follows the last digit (blanks, tabs, a stray letter) is not part of the score.
std::string_view WithoutTrailingNonDigits(std::string_view line)
{
    std::size_t end = line.size();
    // Trimming also removes a trailing CR, so "1,S,A,1.0\r" splits into four clean fields.
    while (end > 0 && !IsDigit(line[end - 1]))
        --end;
    return line.substr(0, end);
}

AnswerKeyItem ItemFromFields(const std::vector<std::string>& fields)
{
    AnswerKeyItem item;
    item.itemNo = LeadingInteger(fields[0]);
    // Any kind other than "S" is read as multi-choice.
    item.questionType = fields[1] == "S" ? kSingleChoice : kMultiChoice;
    item.answer = fields[2];
    item.score = static_cast<float>(LeadingReal(fields[3]));
    if (fields.size() == 6) {
        // Any judge text other than "SC" means misses are allowed. A strict judge sets the partial
        // score to 0 and ignores the sixth field.
        const bool strict = fields[4] == "SC";
        item.judgeMode = strict ? kJudgeStrict : kJudgeMissAllowed;
        item.partialScore = strict ? 0.0f : static_cast<float>(LeadingReal(fields[5]));
    }
    return item;
}

} // namespace

std::string_view KeyTextExample(KeyTextSeparator separator)
{
    return InfoOf(separator).example;
}

std::string KeyTextTooLongMessage()
{
    // 64 << 10 shifted right by 10 gives 64, so the message reads "64KB".
    return "答案文本超过" + std::to_string(kMaxKeyTextBytes >> 10) + "KB，请只输入标准答案";
}

KeyTextParse ParseAnswerKeyText(std::string_view text, KeyTextSeparator separator, int maxQuestion)
{
    KeyTextParse parse;
    if (text.size() > kMaxKeyTextBytes) {
        // An over-long text is handed back unchanged, with no items.
        parse.text = text;
        parse.error = KeyTextTooLongMessage();
        return parse;
    }
    parse.text = WithoutTitleLine(Normalise(text));
    for (const std::string& line : SplitLines(parse.text)) {
        // A short line, such as an empty line between entries, silently ends the key: the lines
        // after it are not read and no error is set.
        if (GbkByteLength(line) < kShortestKeyLineBytes)
            break;
        const auto fields = SplitFields(WithoutTrailingNonDigits(line), InfoOf(separator).character);
        if (fields.size() != 4 && fields.size() != 6) {
            parse.error = kFormatError;
            return parse;
        }
        const bool anyEmpty = std::any_of(fields.begin(), fields.end(), [](auto field) { return field.empty(); });
        const int number = LeadingInteger(fields[0]);
        // The answer is measured against kMaxOptions, not against the printed options of the
        // question. The slot check asks whether items.size()+1, the slot this line would fill,
        // still exists.
        if (anyEmpty || number < 1 || number > maxQuestion || fields[2].size() > kMaxOptions
            || !CQMKApp::IsKeySlot(static_cast<int>(parse.items.size()) + 1)) {
            parse.error = kDataError;
            return parse;
        }
        // On any error the items read so far stay in parse.items, so a caller must check error
        // before using them.
        parse.items.push_back(ItemFromFields(fields));
    }
    return parse;
}

} // namespace qmk
