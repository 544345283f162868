// What the grade's result.csv holds when a grading window opens or saves: rows of this exam, of another, or none.
#include "SavedExamResults.h"

#include "AnswerKeyFile.h"
#include "AnswerKeySlots.h"
#include "CalendarDate.h"
#include "GradeFolder.h"
#include "QMKApp.h"
#include "ResultFile.h"
#include "ResultTable.h"
#include "TextFile.h"

#include <map>

namespace qmk {

namespace {

// The key lines of the exam as LastExamKeys.csv would hold them, split into fields.
std::vector<std::vector<std::string>> KeyLineFields(const CQMKApp& exam)
{
    const std::vector<std::string> lines = AnswerKeyFileLines(exam, CalendarDate{});
    std::vector<std::vector<std::string>> fields;
    for (std::size_t line = 1; line < lines.size(); ++line)
        fields.push_back(SplitFields(lines[line], ','));
    return fields;
}

bool IsThisExam(const AnswerKeyFileContent& savedKey, const ResultFileContent& results, const CQMKApp& exam)
{
    return savedKey.subject() == exam.m_strSubject && savedKey.slots == KeyLineFields(exam)
        && results.questionColumnCount() == KeySlotCount(exam);
}

// A saved line as the window lists it: 序号 empty, then exam number, name, class, total and answers.
std::vector<std::string> ListedCells(const ResultFileLine& line, int questions)
{
    std::vector<std::string> cells{std::string()};
    for (int field = ResultFileLine::kExamNumber; field < ResultFileLine::kFirstQuestion + questions; ++field)
        cells.push_back(line.field(field));
    return cells;
}

std::string AboutExam(const AnswerKeyFileContent& savedKey)
{
    const std::string date = savedKey.header.empty() ? std::string() : savedKey.header[0];
    return date + " " + savedKey.subject();
}

} // namespace

SavedExamResults ReadSavedExamResults(const CQMKApp& exam)
{
    SavedExamResults saved;
    const std::optional<std::filesystem::path> folder = GradeDataFolder(exam.m_strGrade);
    if (!folder)
        return saved;
    const std::filesystem::path resultFile = ResultFilePath(*folder);
    const ResultFileRead results = ReadResultFile(resultFile);
    if (!results.content) {
        if (!results.refusal.empty()) {
            saved.kind = SavedExamResults::Kind::Unreadable;
            saved.about = results.failureText(resultFile);
        }
        return saved;
    }
    saved.rowCount = static_cast<int>(results.content->rows.size());
    if (saved.rowCount == 0)
        return saved;
    const std::optional<AnswerKeyFileContent> savedKey = ReadAnswerKeyFile(AnswerKeyFilePath(*folder));
    if (!savedKey || !IsThisExam(*savedKey, *results.content, exam)) {
        saved.kind = SavedExamResults::Kind::OtherExam;
        saved.about = savedKey ? AboutExam(*savedKey) : "标准答案文件LastExamKeys.csv已不存在";
        return saved;
    }
    saved.kind = SavedExamResults::Kind::ThisExam;
    for (const ResultFileLine& line : results.content->rows)
        saved.rows.push_back(ListedCells(line, KeySlotCount(exam)));
    return saved;
}

std::string SavedExamResults::replaceQuestion() const
{
    if (kind == Kind::Unreadable)
        return about + "\n保存本次阅卷结果将替换该文件。是否替换？";
    return "本年级保存的是另一次考试（" + about + "）的" + std::to_string(rowCount)
        + "条阅卷记录，与本次考试的科目或标准答案不同。\n保存本次阅卷结果将替换result.csv中的这些记录，"
          "那次考试按日期保存的成绩文件仍然保留。是否替换？";
}

std::string SavedExamResults::openingNote() const
{
    if (kind == Kind::Unreadable)
        return "◆此前保存的阅卷结果无法读取：" + about + "；保存时将询问是否替换\r\n";
    return "◆本年级保存的是另一次考试（" + about + "）的阅卷记录，保存时将询问是否替换\r\n";
}

std::vector<std::vector<std::string>> SavedRowsNotListed(const SavedExamResults& saved,
                                                         const std::vector<std::string>& standIns)
{
    std::map<std::string, int> standInsOf;
    for (const std::string& number : standIns)
        ++standInsOf[number];
    std::vector<std::vector<std::string>> notListed;
    for (const std::vector<std::string>& row : saved.rows) {
        int& left = standInsOf[row[ResultTable::kExamNumber]];
        if (left > 0)
            --left;
        else
            notListed.push_back(row);
    }
    return notListed;
}

} // namespace qmk
