// The grade's essay results, data/<grade>/result_zgt.csv: every student with the essay scores.
#include "SubjectiveResultFile.h"

#include "FileFailure.h"
#include "GradeFolder.h"
#include "TextFile.h"

namespace qmk {

namespace {

constexpr const char* kFileName = "result_zgt.csv";

} // namespace

std::optional<std::filesystem::path> SubjectiveResultFilePath(std::string_view grade)
{
    std::optional<std::filesystem::path> folder = GradeDataFolder(grade);
    if (folder)
        *folder /= kFileName;
    return folder;
}

std::vector<std::string> SubjectiveResultLines(const SubjectiveScoringModel& model)
{
    std::string title = "考号,姓名,班级,客观题得分,主观题得分,";
    for (const SubjectiveQuestion& question : model.Questions())
        title += QuestionTitle(question) + ",";
    std::vector<std::string> lines{title};
    for (const EssayStudent& student : model.Students()) {
        std::string line;
        for (const std::string* field : {&student.examNumber, &student.name, &student.className,
                                         &student.objectiveTotal, &student.essayTotal})
            line += *field + ",";
        for (const std::string& score : student.scores)
            line += score + ",";
        lines.push_back(std::move(line));
    }
    return lines;
}

ResultSave WriteSubjectiveResultFile(std::string_view grade, SubjectiveScoringModel& model)
{
    const std::optional<std::filesystem::path> path = SubjectiveResultFilePath(grade);
    if (!path) {
        const std::filesystem::path asNamed = std::filesystem::path("data") / std::string(grade) / kFileName;
        return {asNamed, FileFailure{asNamed}.Text()};
    }
    if (!WriteFileAtomically(*path, JoinGbkLines(SubjectiveResultLines(model))))
        return {*path, FileFailure{*path}.Text()};
    model.MarkScoresSaved();
    return {*path, {}};
}

} // namespace qmk
