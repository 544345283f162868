// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title.
#include "SubjectiveTemplateFile.h"

#include "FileFailure.h"
#include "Gbk.h"
#include "SubjectiveQuestionRules.h"
#include "TextFile.h"
#include "TextRecords.h"

#include <algorithm>
#include <optional>

namespace qmk {

namespace {

// The fields a question takes: number, alias, full mark.
constexpr std::size_t kTemplateFields = 3;

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// A line of nothing but spaces and tabs names no question: editors leave such lines behind, most often at
// the end of a file.
bool NamesAQuestion(const TextRecord& record)
{
    return record.count > 1 || !IsBlank(record.fields[0]);
}

// The records of a template's text (UTF-8) as a spreadsheet writes them when it saves one again: fields
// quoted where it quotes them, split at commas, or at tabs in "Unicode text".
TextRecordReader TemplateRecords(std::string_view text)
{
    return TextRecordReader(text, SavedTextSeparator(text), kTemplateFields);
}

std::string WithoutBlanksAround(std::string_view field)
{
    const std::size_t begin = field.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return std::string(field.substr(begin, field.find_last_not_of(" \t") - begin + 1));
}

// The questions of a template's text (UTF-8).
std::vector<SubjectiveQuestion> ParseTemplateText(std::string_view text)
{
    std::vector<SubjectiveQuestion> questions;
    TextRecordReader records = TemplateRecords(text);
    while (const TextRecord* record = records.next()) {
        if (!NamesAQuestion(*record))
            continue;
        std::vector<std::string> fields = record->fields;
        fields.resize(kTemplateFields);
        questions.push_back(
            {WithoutBlanksAround(fields[0]), WithoutBlanksAround(fields[1]), WithoutBlanksAround(fields[2]), {}});
    }
    return questions;
}

// Why a template's text cannot be read, or nothing: the line of the first NUL, or of the first character
// no encoding read (a byte that is none, shown as U+FFFD); a quote that no quote closes; more questions
// than a sheet can have, counted without making them.
std::optional<std::string> TemplateTextRefusal(std::string_view text)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const auto lineOf = [&](std::size_t at) {
        return "第" + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + "行";
    };
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return lineOf(nul) + "含有空字符（NUL）：文件已损坏，或是不带字节顺序标记的UTF-16文本，未导入，请检查";
    if (const std::size_t garbled = text.find(kReplacement); garbled != std::string_view::npos)
        return lineOf(garbled) + "有无法识别的字符，文件不是GBK、UTF-8或UTF-16文本，未导入，请检查";
    std::size_t questions = 0;
    TextRecordReader records = TemplateRecords(text);
    while (const TextRecord* record = records.next()) {
        if (record->quoteLeftOpen)
            return "第" + std::to_string(record->line) + "行的引号“\"”没有与之配对的引号，未导入，请检查";
        questions += NamesAQuestion(*record) ? 1 : 0;
    }
    if (questions > static_cast<std::size_t>(kMaxSubjectiveQuestions))
        return "模板有" + std::to_string(questions) + "道题，超过主观题最多的" + std::to_string(kMaxSubjectiveQuestions)
               + "道，未导入，请检查";
    return std::nullopt;
}

} // namespace

std::string TemplateFileBytes(const std::vector<SubjectiveQuestion>& questions)
{
    std::vector<std::string> lines;
    lines.reserve(questions.size());
    for (const SubjectiveQuestion& question : questions)
        lines.push_back(question.number + "," + question.alias + "," + question.fullMark);
    return JoinGbkLines(lines);
}

std::vector<SubjectiveQuestion> ParseTemplateFile(std::string_view bytes)
{
    return ParseTemplateText(OutsideTextToUtf8(bytes));
}

TemplateLoad ReadTemplateFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // One byte more than a template may hold tells a larger file, however it grows while it is read.
    const std::optional<std::string> bytes = ReadFileHead(path, kMaxTemplateBytes + 1);
    if (!bytes)
        return {{}, MissingFileText(path), {}};
    if (bytes->size() > kMaxTemplateBytes)
        return {{}, name + "：文件超过" + std::to_string(kMaxTemplateBytes >> 10) + "KB，不是主观题模板，请检查", {}};
    // GBK as the template is written, or UTF-8 or UTF-16 as editors save it, by the decision rosters take.
    const OutsideText text = ReadOutsideText(*bytes);
    if (const std::optional<std::string> refusal = TemplateTextRefusal(text.utf8))
        return {{}, name + "：" + *refusal, {}};
    return {ParseTemplateText(text.utf8), {}, UndecidedEncodingNotice(text)};
}

std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions)
{
    if (!WriteFileAtomically(path, TemplateFileBytes(questions)))
        return FileFailure{path}.Text();
    return {};
}

} // namespace qmk
