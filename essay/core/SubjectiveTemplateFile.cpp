// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title.
#include "SubjectiveTemplateFile.h"

#include "FileFailure.h"
#include "Gbk.h"
#include "SubjectiveQuestionRules.h"
#include "TextFile.h"

#include <algorithm>

namespace qmk {

namespace {

// A line of nothing but spaces and tabs names no question: editors leave such lines behind, most often
// at the end of a file.
bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The questions ParseTemplateFile would give, counted without making them.
std::size_t QuestionCount(std::string_view bytes)
{
    std::size_t questions = 0;
    while (!bytes.empty())
        questions += IsBlank(TakeLine(bytes)) ? 0 : 1;
    return questions;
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
    std::vector<SubjectiveQuestion> questions;
    for (const std::string& line : SplitLines(bytes)) {
        if (IsBlank(line))
            continue;
        std::vector<std::string> fields = SplitFields(FromGbk(line), ',');
        fields.resize(std::max<std::size_t>(fields.size(), 3));
        questions.push_back({fields[0], fields[1], fields[2], {}});
    }
    return questions;
}

TemplateLoad ReadTemplateFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // One byte more than a template may hold tells a larger file, however it grows while it is read.
    const std::optional<std::string> bytes = ReadFileHead(path, kMaxTemplateBytes + 1);
    if (!bytes)
        return {{}, MissingFileText(path)};
    if (bytes->size() > kMaxTemplateBytes)
        return {{}, name + "：文件超过" + std::to_string(kMaxTemplateBytes >> 10) + "KB，不是主观题模板，请检查"};
    if (const std::size_t questions = QuestionCount(*bytes); questions > static_cast<std::size_t>(kMaxSubjectiveQuestions))
        return {{}, name + "：模板有" + std::to_string(questions) + "道题，超过主观题最多的"
                        + std::to_string(kMaxSubjectiveQuestions) + "道，未导入，请检查"};
    return {ParseTemplateFile(*bytes), {}};
}

std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions)
{
    if (!WriteFileAtomically(path, TemplateFileBytes(questions)))
        return FileFailure{path}.Text();
    return {};
}

} // namespace qmk
