// The absence report as CSV text and as a worksheet.
#include "AbsenceReport.h"

#include "ExamNumber.h"
#include "ReportSheet.h"
#include "RosterFile.h"
#include "TextFile.h"

#include <set>

namespace qmk {
namespace {

constexpr std::size_t kRosterFields = 3;

// Keeps roster order, so the absent list that TakeAttendance builds from it also follows the
// roster.
std::vector<StudentEntry> RosterStudents(const std::vector<std::string>& rosterLines)
{
    std::vector<StudentEntry> students;
    for (const std::string& line : rosterLines)
        if (SplitFields(line, kRosterSeparator).size() >= kRosterFields)
            students.push_back(SplitRosterLine(line));
    return students;
}

// Only called when at least one student was counted, so PercentText never gets a zero total here.
// For example, 40 counted with 2 absent gives "【40】" and "【2】", and the rate comes from
// PercentText(2, 40).
std::string Summary(const Attendance& attendance)
{
    return "共有学生【" + std::to_string(attendance.counted) + "】人，其中缺考【"
        + std::to_string(attendance.absent.size()) + "】人，缺考率为【"
        + PercentText(static_cast<int>(attendance.absent.size()), attendance.counted) + "%】。";
}

} // namespace

Attendance TakeAttendance(const std::vector<std::string>& rosterLines, const std::vector<ReportRow>& rows,
                          const ClassFilter& classFilter, int examDigits)
{
    const std::vector<StudentEntry> students = RosterStudents(rosterLines);
    // Built from every roster student, whatever the class filter. A row holding a student of
    // another class is therefore never taken as unclaimed.
    std::set<std::string> rosterNumbers;
    for (const StudentEntry& student : students)
        rosterNumbers.insert(ZeroFilledExamNumber(student.strCode, examDigits));
    std::set<std::string> gradedNumbers;
    std::set<std::string> unclaimedNames;
    for (const ReportRow& row : rows) {
        // Both sides are zero-filled the same way, so with examDigits 4 a row number "101" matches
        // the roster's "0101".
        const std::string number = ZeroFilledExamNumber(row.examNumber, examDigits);
        gradedNumbers.insert(number);
        // Only the names of rows whose number nobody on the roster holds are kept. These names can
        // later mark a student present.
        if (!rosterNumbers.contains(number))
            unclaimedNames.insert(row.name);
    }

    Attendance attendance;
    // The class filter limits only who is counted and listed, not the number sets built above.
    for (const StudentEntry& student : students) {
        if (!classFilter.takes(student.strClass))
            continue;
        ++attendance.counted;
        // Absent only when neither the student's number nor the student's name among the unclaimed
        // rows turns up.
        if (!gradedNumbers.contains(ZeroFilledExamNumber(student.strCode, examDigits))
            && !unclaimedNames.contains(student.strName))
            attendance.absent.push_back(student);
    }
    return attendance;
}

std::string AbsenceEntry(const StudentEntry& student)
{
    return "【" + student.strCode + "," + student.strName + "," + ClassWithBan(student.strClass) + "】";
}

std::string BuildAbsenceCsv(const ReportInput& input, const std::vector<std::string>& rosterLines)
{
    const Attendance attendance = TakeAttendance(rosterLines, input.listing.rows, input.classFilter, input.examDigits);
    std::vector<std::string> lines{ReportTitleLine(input, kAbsenceReport)};
    // With no student counted (an empty roster, or a filter taking no class), the CSV holds just
    // its title line.
    if (attendance.counted > 0) {
        lines.push_back(Summary(attendance));
        lines.emplace_back("缺考名单如下：");
        for (const StudentEntry& student : attendance.absent)
            lines.push_back(AbsenceEntry(student));
    }
    return JoinGbkLines(lines);
}

Spreadsheet BuildAbsenceSheet(const ReportInput& input, const std::vector<std::string>& rosterLines)
{
    Spreadsheet sheet = TitledSheet("缺考信息报表", "F1", ReportName(input.grade, input.classFilter, kAbsenceReport));
    Spreadsheet::Range summary = SummaryRow(sheet);
    Spreadsheet::Range list = sheet.range("A3", "F3");
    list.merge();
    list.setValue("名单如下：");

    const Attendance attendance = TakeAttendance(rosterLines, input.listing.rows, input.classFilter, input.examDigits);
    int entry = 0;
    // ++entry + 1 gives row 2 of the list range for the first entry. The range starts at A3, so
    // entries start on A4.
    for (const StudentEntry& student : attendance.absent)
        list.setItem(++entry + 1, 1, AbsenceEntry(student));
    // The summary cell is left empty when nobody was counted.
    if (attendance.counted > 0)
        summary.setValue(Summary(attendance) + (input.classFilter.takesEveryClass() ? "" : "\n"));
    return sheet;
}

} // namespace qmk
