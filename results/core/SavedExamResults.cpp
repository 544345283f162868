// What the grade's result.csv holds when a grading window opens or saves: rows of this exam, of another, or none.
#include "SavedExamResults.h"

#include "AnswerKeyFile.h"
#include "AnswerKeySlots.h"
#include "CalendarDate.h"
#include "CNumbers.h"
#include "ExamNumber.h"
#include "GradeFolder.h"
#include "QMKApp.h"
#include "ResultFile.h"
#include "ResultTable.h"
#include "TextFile.h"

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

// A number as a spreadsheet writes one: digits, a point and a sign.
bool IsPlainNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789.-+") == std::string::npos;
}

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A key line as the program writes it, whatever another program made of it when it saved the file again:
// "2" for "2.0", " 3" for "3", empty fields after the last as a spreadsheet pads a line to its widest.
std::vector<std::string> WrittenKeyLine(std::vector<std::string> fields)
{
    while (!fields.empty() && Trimmed(fields.back()).empty())
        fields.pop_back();
    std::vector<std::string> line;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const std::string text = Trimmed(fields[field]);
        if (field == 0 && IsPlainNumber(text))
            line.push_back(std::to_string(LeadingInteger(text)));
        else if (field == 3 || field == 5)
            line.push_back(WrittenScore(text));
        else
            line.push_back(text);
    }
    return line;
}

bool IsThisExamsKey(const AnswerKeyFileContent& savedKey, const CQMKApp& exam)
{
    const std::vector<std::vector<std::string>> expected = KeyLineFields(exam);
    if (Trimmed(savedKey.subject()) != exam.m_strSubject || savedKey.slots.size() != expected.size())
        return false;
    for (std::size_t slot = 0; slot < expected.size(); ++slot) {
        if (WrittenKeyLine(savedKey.slots[slot]) != expected[slot])
            return false;
    }
    return true;
}

// A saved line as the window lists it: 序号 empty, then exam number, name, class, total and answers, and
// the cells of a teacher's columns after them.
SavedResultRow ListedRow(const ResultFileLine& line, int questions, int addedColumns, int digits)
{
    SavedResultRow row{{std::string()}, {}};
    for (int field = ResultFileLine::kExamNumber; field < ResultFileLine::kFirstQuestion + questions; ++field)
        row.cells.push_back(line.field(field));
    row.cells[ResultTable::kExamNumber] = ZeroFilledExamNumber(row.cells[ResultTable::kExamNumber], digits);
    for (int added = 0; added < addedColumns; ++added)
        row.added.push_back(line.field(ResultFileLine::kFirstQuestion + questions + added));
    return row;
}

// The titles after the questions, but the empty one after the last comma.
std::vector<std::string> AddedTitles(const ResultFileContent& results)
{
    const std::vector<std::string>& titles = results.title.fields;
    const auto first = static_cast<std::size_t>(ResultFileLine::kFirstQuestion + results.questionColumnCount());
    std::vector<std::string> added(titles.begin() + static_cast<std::ptrdiff_t>(std::min(first, titles.size())),
                                   titles.end());
    if (!added.empty() && added.back().empty())
        added.pop_back();
    return added;
}

std::string AboutExam(const AnswerKeyFileContent& savedKey)
{
    const std::string date = savedKey.header.empty() ? std::string() : savedKey.header[0];
    return date + " " + savedKey.subject();
}

} // namespace

std::string WrittenScore(const std::string& score)
{
    return IsPlainNumber(score) ? FormatFixed(LeadingReal(score), 1) : score;
}

SavedExamResults ReadSavedExamResults(const CQMKApp& exam)
{
    SavedExamResults saved;
    const std::optional<std::filesystem::path> folder = GradeDataFolder(exam.m_strGrade);
    if (!folder)
        return saved;
    const std::optional<AnswerKeyFileContent> savedKey = ReadAnswerKeyFile(AnswerKeyFilePath(*folder));
    saved.keyIsThisExams = savedKey && IsThisExamsKey(*savedKey, exam);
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
    if (!saved.keyIsThisExams || results.content->questionColumnCount() != KeySlotCount(exam)) {
        saved.kind = SavedExamResults::Kind::OtherExam;
        saved.about = savedKey ? AboutExam(*savedKey) : "标准答案文件LastExamKeys.csv已不存在";
        return saved;
    }
    saved.kind = SavedExamResults::Kind::ThisExam;
    saved.addedTitles = AddedTitles(*results.content);
    for (const ResultFileLine& line : results.content->rows) {
        saved.rows.push_back(ListedRow(line, KeySlotCount(exam), static_cast<int>(saved.addedTitles.size()),
                                       exam.m_nCodeNum));
    }
    return saved;
}

std::string SavedExamResults::replaceQuestion(const std::string& keptAs) const
{
    const std::string keeping = "替换前，result.csv将另存为：" + keptAs + "，已按日期保存的成绩文件也都保留。\n是否替换？";
    if (kind == Kind::Unreadable)
        return about + "\n保存本次阅卷结果将替换该文件。" + keeping;
    return "本年级保存的是另一次考试（" + about + "）的" + std::to_string(rowCount)
        + "条阅卷记录，与本次考试的科目或标准答案不同。\n保存本次阅卷结果将替换result.csv中的这些记录。" + keeping;
}

std::string SavedExamResults::openingNote() const
{
    if (kind == Kind::Unreadable)
        return "◆此前保存的阅卷结果无法读取：" + about + "；保存时将询问是否替换\r\n";
    return "◆本年级保存的是另一次考试（" + about + "）的阅卷记录，保存时将询问是否替换\r\n";
}

} // namespace qmk
