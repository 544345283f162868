// The grade's essay results, data/<grade>/result_zgt.csv: every student with the essay scores.
#include "SubjectiveResultFile.h"

#include "CalendarDate.h"
#include "FileFailure.h"
#include "FreeFileName.h"
#include "GradeFolder.h"
#include "SavedEssayResults.h"
#include "SavedStudentMatch.h"
#include "TextFile.h"
#include "TextRecords.h"

#include <system_error>

namespace qmk {

namespace {

// Every line is written under this stem: the save target is "<stem>.csv", and an earlier file that
// is kept aside becomes "<stem>_<date>.csv".
constexpr const char* kFileStem = "result_zgt";

// RecordField quotes a field only where it needs quoting for the ',' separator. The comma added
// after each field, the last one included, keeps every line ending in a comma, as the title line
// does.
std::string CommaEndedLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += RecordField(field, ',') + ",";
    return line;
}

std::string StudentLine(const EssayStudent& student, const std::vector<std::string>& teacherFields)
{
    // The field order must follow the title line built in SubjectiveResultLines: the four fixed
    // fields, the essay total, one score per question, then the teacher's columns.
    std::vector<std::string> fields = {student.examNumber, student.name, student.className,
                                       student.objectiveTotal, student.essayTotal};
    fields.insert(fields.end(), student.scores.begin(), student.scores.end());
    fields.insert(fields.end(), teacherFields.begin(), teacherFields.end());
    return CommaEndedLine(fields);
}

constexpr const char* kUndecidedText =
    "条主观题成绩无法确定是哪位学生的（考号为XXXX、为空或重复，或同一考号的姓名不同），未填回，保存时仍保留在文件中";
constexpr const char* kCutShortText = "此前保存的主观题成绩文件最后一行不完整，未填回，保存时原文件另存一份";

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
    std::vector<std::string> titles = {"考号", "姓名", "班级", "客观题得分", "主观题得分"};
    for (const std::string& questionTitle : model.QuestionTitles())
        titles.push_back(questionTitle);
    const SavedEssayResults noEarlier;
    // With no earlier file, an empty SavedEssayResults gives no teacher titles and no saved lines,
    // so the loops below need no separate path.
    const SavedEssayResults& kept = earlier ? *earlier : noEarlier;
    titles.insert(titles.end(), kept.teacherTitles.begin(), kept.teacherTitles.end());
    std::vector<std::string> lines{CommaEndedLine(titles)};

    // A student with no saved line still gets one empty field per teacher title, so its line is as
    // wide as the title line.
    const std::vector<std::string> noTeacherFields(kept.teacherTitles.size());
    const SavedStudentMatch match = MatchSavedStudents(model.Students(), kept.students, model.ExamDigits());
    // This marks the saved lines already written with their listed student, so the loop below does
    // not write them a second time.
    std::vector<bool> listed(kept.students.size(), false);
    for (std::size_t row = 0; row < model.Students().size(); ++row) {
        const std::optional<std::size_t> line = match.savedOfListed[row];
        lines.push_back(StudentLine(model.Students()[row], line ? kept.teacherFields[*line] : noTeacherFields));
        if (line)
            listed[*line] = true;
    }
    // A saved line no listed student took is kept only when it holds work. For example, an
    // undecided line with a total of "8.0" is written again, while an empty line of a student who
    // is no longer listed is dropped.
    for (std::size_t line = 0; line < kept.students.size(); ++line) {
        if (!listed[line] && kept.holdsWork(line))
            lines.push_back(StudentLine(kept.students[line], kept.teacherFields[line]));
    }
    return lines;
}

ResultSave WriteSubjectiveResultFile(std::string_view grade, SubjectiveScoringModel& model, const CalendarDate& date)
{
    const std::optional<std::filesystem::path> path = SubjectiveResultFilePath(grade);
    // When the grade makes no folder name, the failure names the path as the teacher would expect
    // it, and nothing is read, copied or written.
    if (!path) {
        const std::filesystem::path asNamed =
            std::filesystem::path("data") / std::string(grade) / (std::string(kFileStem) + ".csv");
        return {asNamed, FileFailure{asNamed}.Text(), std::nullopt};
    }
    ResultSave save{*path, {}, std::nullopt};
    const SavedEssayRead earlier = ReadSavedEssayResults(*path, model.QuestionTitles());
    // An earlier file that holds no work is simply replaced, even when its questions differ from
    // those set up now.
    const bool otherQuestions = earlier.content && earlier.content->holdsWork()
        && earlier.content->questionTitles != model.QuestionTitles();
    const bool notReadWhole = earlier.unreadable || (earlier.content && earlier.content->lastLineCutShort);
    if (otherQuestions || notReadWhole) {
        const std::filesystem::path dated =
            FirstFreeFileName(path->parent_path(), std::string(kFileStem) + "_" + date.Text(), ".csv");
        std::error_code failed;
        // If the copy fails, the save stops before the replace, so the earlier file stays as it
        // was; the failure names the dated copy that could not be made.
        if (!std::filesystem::copy_file(*path, dated, failed))
            return {*path, FileFailure{dated}.Text(), std::nullopt};
        save.earlierKeptAs = dated;
        save.keptBecause = otherQuestions ? EarlierFileKept::OtherQuestions : EarlierFileKept::NotReadWhole;
    }
    // The earlier file's teacher columns and unmatched lines go on only when it is of the
    // questions set up now. Otherwise it has already been copied aside above.
    const SavedEssayResults* goneOn = earlier.content && !otherQuestions ? &*earlier.content : nullptr;
    // If the replace fails, the failure still reports where the earlier file was kept, so the
    // teacher can find that copy.
    if (!WriteFileAtomically(*path, JoinGbkLines(SubjectiveResultLines(model, goneOn))))
        return {*path, FileFailure{*path}.Text(), save.earlierKeptAs, save.keptBecause};
    // The scores count as saved only after the write succeeds; any failure above leaves them
    // unsaved.
    model.MarkScoresSaved();
    return save;
}

SavedScoresTaken TakeSavedEssayScores(std::string_view grade, SubjectiveScoringModel& model)
{
    const std::optional<std::filesystem::path> path = SubjectiveResultFilePath(grade);
    // With no path, no file or a file that could not be read, nothing is taken and every count
    // stays zero.
    const SavedEssayRead saved = path ? ReadSavedEssayResults(*path, model.QuestionTitles()) : SavedEssayRead{};
    return saved.content ? model.TakeSavedScores(*saved.content) : SavedScoresTaken{};
}

std::string SavedScoresNotTakenText(const SavedScoresTaken& taken)
{
    std::vector<std::string> lines;
    if (taken.undecided > 0)
        lines.push_back("此前保存的" + std::to_string(taken.undecided) + kUndecidedText);
    if (taken.lastLineCutShort)
        lines.push_back(kCutShortText);
    std::string text;
    // The lines are joined with "\n" and there is none before the first, so the text is empty when
    // neither case applies.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

} // namespace qmk
