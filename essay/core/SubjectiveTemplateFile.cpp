// Essay question templates (*.tpl): "number,alias,fullmark" per question, GBK, CR LF, no title.
#include "SubjectiveTemplateFile.h"

#include "FileFailure.h"
#include "Gbk.h"
#include "TextFile.h"

namespace qmk {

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
        std::vector<std::string> fields = SplitFields(FromGbk(line), ',');
        fields.resize(std::max<std::size_t>(fields.size(), 3));
        questions.push_back({fields[0], fields[1], fields[2], {}});
    }
    return questions;
}

TemplateLoad ReadTemplateFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return {{}, MissingFileText(path)};
    return {ParseTemplateFile(*bytes), {}};
}

std::string WriteTemplateFile(const std::filesystem::path& path, const std::vector<SubjectiveQuestion>& questions)
{
    if (!WriteFileAtomically(path, TemplateFileBytes(questions)))
        return FileFailure{path}.Text();
    return {};
}

} // namespace qmk
