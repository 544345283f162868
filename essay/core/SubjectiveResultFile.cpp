// The grade's essay results, data/<grade>/result_zgt.csv: every student with the essay scores.
#include "SubjectiveResultFile.h"

#include "CalendarDate.h"
#include "FileFailure.h"
#include "FreeFileName.h"
#include "GradeFolder.h"
#include "SavedEssayResults.h"
#include "TextFile.h"

#include <set>
#include <system_error>

namespace qmk {

namespace {

constexpr const char* kFileStem = "result_zgt";

std::string StudentLine(const EssayStudent& student)
{
    std::string line;
    for (const std::string* field : {&student.examNumber, &student.name, &student.className,
                                     &student.objectiveTotal, &student.essayTotal})
        line += *field + ",";
    for (const std::string& score : student.scores)
        line += score + ",";
    return line;
}

// The scored students of the earlier file whose exam number no listed student has.
std::vector<std::string> EarlierLinesNotListed(const SavedEssayResults& earlier, const SubjectiveScoringModel& model)
{
    std::set<std::string> listed;
    for (const EssayStudent& student : model.Students())
        listed.insert(student.examNumber);
    std::vector<std::string> lines;
    for (const EssayStudent& student : earlier.students) {
        if (student.hasScores() && !listed.contains(student.examNumber))
            lines.push_back(StudentLine(student));
    }
    return lines;
}

} // namespace

std::optional<std::filesystem::path> SubjectiveResultFilePath(std::string_view grade)
{
    std::optional<std::filesystem::path> folder = GradeDataFolder(grade);
    if (folder)
        *folder /= std::string(kFileStem) + ".csv";
    return folder;
}

std::vector<std::string> SubjectiveResultLines(const SubjectiveScoringModel& model)
{
    std::string title = "考号,姓名,班级,客观题得分,主观题得分,";
    for (const std::string& questionTitle : model.QuestionTitles())
        title += questionTitle + ",";
    std::vector<std::string> lines{title};
    for (const EssayStudent& student : model.Students())
        lines.push_back(StudentLine(student));
    return lines;
}

ResultSave WriteSubjectiveResultFile(std::string_view grade, SubjectiveScoringModel& model, const CalendarDate& date)
{
    const std::optional<std::filesystem::path> path = SubjectiveResultFilePath(grade);
    if (!path) {
        const std::filesystem::path asNamed =
            std::filesystem::path("data") / std::string(grade) / (std::string(kFileStem) + ".csv");
        return {asNamed, FileFailure{asNamed}.Text(), std::nullopt};
    }
    ResultSave save{*path, {}, std::nullopt};
    std::vector<std::string> lines = SubjectiveResultLines(model);
    const SavedEssayRead earlier = ReadSavedEssayResults(*path);
    const bool otherQuestions = earlier.content && earlier.content->holdsScores()
        && earlier.content->questionTitles != model.QuestionTitles();
    if (earlier.unreadable || otherQuestions) {
        const std::filesystem::path dated =
            FirstFreeFileName(path->parent_path(), std::string(kFileStem) + "_" + date.Text(), ".csv");
        std::error_code failed;
        if (!std::filesystem::copy_file(*path, dated, failed))
            return {*path, FileFailure{dated}.Text(), std::nullopt};
        save.earlierKeptAs = dated;
    } else if (earlier.content) {
        for (std::string& line : EarlierLinesNotListed(*earlier.content, model))
            lines.push_back(std::move(line));
    }
    if (!WriteFileAtomically(*path, JoinGbkLines(lines)))
        return {*path, FileFailure{*path}.Text(), save.earlierKeptAs};
    model.MarkScoresSaved();
    return save;
}

int TakeSavedEssayScores(std::string_view grade, SubjectiveScoringModel& model)
{
    const std::optional<std::filesystem::path> path = SubjectiveResultFilePath(grade);
    const SavedEssayRead saved = path ? ReadSavedEssayResults(*path) : SavedEssayRead{};
    return saved.content ? model.TakeSavedScores(*saved.content) : 0;
}

} // namespace qmk
