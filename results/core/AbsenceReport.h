// The absence report: the roster students of a grade, or of one class, who have no listed row.
#pragma once

#include "ReportInput.h"
#include "Spreadsheet.h"
#include "StudentEntry.h"

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

inline constexpr std::string_view kAbsenceReport = "缺考情况";

struct Attendance {
    int counted = 0;                   // roster students the class filter takes
    std::vector<StudentEntry> absent;  // in roster order
};

// `rosterLines` are the roster's student lines, its title line left out; a line with fewer than three
// fields is no student. A student is present when a row holds the student's exam number, or else when
// a row holds the name and that row's number belongs to nobody on the roster (a roster renumbered after
// grading): a namesake's row never hides an absence. Numbers compare zero-filled to `examDigits`, so a
// result file a spreadsheet saved again without the zeros still holds its students.
Attendance TakeAttendance(const std::vector<std::string>& rosterLines, const std::vector<ReportRow>& rows,
                          const ClassFilter& classFilter, int examDigits);

// "【<exam number>,<name>,<class>班】", no second "班" after a class that ends in it ("【0101,张三,初三(1)班】").
std::string AbsenceEntry(const StudentEntry& student);

// "【<date>_<grade>_<subject>_<class>缺考情况】", then, when a student was counted, the summary and
// "缺考名单如下：" followed by one entry per absent student; GBK, CR LF.
std::string BuildAbsenceCsv(const ReportInput& input, const std::vector<std::string>& rosterLines);

// Sheet "缺考信息报表": the name merged over A1:F1 (height 25, bold), the summary merged over A2:F2
// (height 60, followed by a line break when a class is chosen), "名单如下：" merged over A3:F3 and
// one entry per absent student from A4.
Spreadsheet BuildAbsenceSheet(const ReportInput& input, const std::vector<std::string>& rosterLines);

} // namespace qmk
