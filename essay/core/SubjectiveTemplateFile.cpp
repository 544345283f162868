// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title.
#include "SubjectiveTemplateFile.h"

#include "FileFailure.h"
#include "Gbk.h"
#include "SubjectiveQuestionRules.h"
#include "TextFile.h"

#include <algorithm>
#include <optional>

namespace qmk {

namespace {

// A line of nothing but spaces and tabs names no question: editors leave such lines behind, most often
// at the end of a file.
bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The questions ParseTemplateText would give, counted without making them.
std::size_t QuestionCount(std::string_view text)
{
    std::size_t questions = 0;
    while (!text.empty())
        questions += IsBlank(TakeLine(text)) ? 0 : 1;
    return questions;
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
    while (!text.empty()) {
        const std::string_view line = TakeLine(text);
        if (IsBlank(line))
            continue;
        std::vector<std::string> fields = SplitFields(line, ',');
        fields.resize(std::max<std::size_t>(fields.size(), 3));
        questions.push_back(
            {WithoutBlanksAround(fields[0]), WithoutBlanksAround(fields[1]), WithoutBlanksAround(fields[2]), {}});
    }
    return questions;
}

// The line of the first character no encoding read (a byte that is none, shown as U+FFFD) or NUL, if any.
std::optional<int> FirstGarbledLine(std::string_view text)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const std::size_t at = std::min(text.find(kReplacement), text.find('\0'));
    if (at == std::string_view::npos)
        return std::nullopt;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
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
    if (const std::size_t questions = QuestionCount(text.utf8); questions > static_cast<std::size_t>(kMaxSubjectiveQuestions))
        return {{}, name + "：模板有" + std::to_string(questions) + "道题，超过主观题最多的"
                        + std::to_string(kMaxSubjectiveQuestions) + "道，未导入，请检查", {}};
    if (const std::optional<int> line = FirstGarbledLine(text.utf8))
        return {{}, name + "：第" + std::to_string(*line) + "行有无法识别的字符，文件不是GBK、UTF-8或UTF-16文本，未导入，请检查",
                {}};
    return {ParseTemplateText(text.utf8), {}, UndecidedEncodingNotice(text)};
}

std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions)
{
    if (!WriteFileAtomically(path, TemplateFileBytes(questions)))
        return FileFailure{path}.Text();
    return {};
}

} // namespace qmk
