// The grade's essay results, data/<grade>/result_zgt.csv: every student with the essay scores.
#include "SubjectiveResultFile.h"

#include "CalendarDate.h"
#include "FileFailure.h"
#include "FreeFileName.h"
#include "GradeFolder.h"
#include "SavedEssayResults.h"
#include "SavedStudentMatch.h"
#include "TextFile.h"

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

constexpr const char* kUndecidedText =
    "条主观题成绩无法确定是哪位学生的（考号为XXXX、为空或重复），未填回，保存时仍保留在文件中";

} // namespace

std::optional<std::filesystem::path> SubjectiveResultFilePath(std::string_view grade)
{
    std::optional<std::filesystem::path> folder = GradeDataFolder(grade);
    if (folder)
        *folder /= std::string(kFileStem) + ".csv";
    return folder;
}

std::vector<std::string> SubjectiveResultLines(const SubjectiveScoringModel& model, const SavedEssayResults* earlier)
{
    std::string title = "考号,姓名,班级,客观题得分,主观题得分,";
    for (const std::string& questionTitle : model.QuestionTitles())
        title += questionTitle + ",";
    std::vector<std::string> lines{title};
    for (const EssayStudent& student : model.Students())
        lines.push_back(StudentLine(student));
    if (!earlier)
        return lines;
    const SavedStudentMatch match = MatchSavedStudents(model.Students(), earlier->students);
    std::vector<bool> listed(earlier->students.size(), false);
    for (const std::optional<std::size_t>& line : match.savedOfListed) {
        if (line)
            listed[*line] = true;
    }
    for (std::size_t line = 0; line < earlier->students.size(); ++line) {
        if (!listed[line] && earlier->students[line].hasScores())
            lines.push_back(StudentLine(earlier->students[line]));
    }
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
    }
    const SavedEssayResults* goneOn = earlier.content && !otherQuestions ? &*earlier.content : nullptr;
    if (!WriteFileAtomically(*path, JoinGbkLines(SubjectiveResultLines(model, goneOn))))
        return {*path, FileFailure{*path}.Text(), save.earlierKeptAs};
    model.MarkScoresSaved();
    return save;
}

SavedScoresTaken TakeSavedEssayScores(std::string_view grade, SubjectiveScoringModel& model)
{
    const std::optional<std::filesystem::path> path = SubjectiveResultFilePath(grade);
    const SavedEssayRead saved = path ? ReadSavedEssayResults(*path) : SavedEssayRead{};
    return saved.content ? model.TakeSavedScores(*saved.content) : SavedScoresTaken{};
}

std::string SavedScoresNotTakenText(const SavedScoresTaken& taken)
{
    return taken.undecided > 0 ? "此前保存的" + std::to_string(taken.undecided) + kUndecidedText : std::string();
}

} // namespace qmk
