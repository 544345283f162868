// What the report window's exports are built from: listed rows, key, grade, subject, class filter and day.
#pragma once

#include "CalendarDate.h"
#include "ClassFilter.h"
#include "ScoreReportInput.h"
#include "SettingsKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

struct ReportInput {
    std::string grade;
    std::string subject;
    ClassFilter classFilter;  // labels the reports; the absence report also counts only its classes
    CalendarDate date;
    ScoreReportInput listing;  // titled "<date>_<grade>_<subject>"
    // The digits of the exam's numbers (考号定义): the absence report compares roster and rows at it.
    int examDigits = settings::kDefaultCodeNum;
};

// The listed rows laid out as result.csv's fields under its columns (ScoreReportInputOf).
ReportInput ReportInputOf(std::string grade, std::string subject, ClassFilter classFilter, const CalendarDate& date,
                          const std::vector<std::string>& columnTitles,
                          const std::vector<std::vector<std::string>>& rows, std::vector<KeyAnswer> key);

// A report's name, which is also the file name offered: the grade, the filter's class as reports name it
// ("3班", "高二(3)班") and what it reports.
std::string ReportName(std::string_view grade, const ClassFilter& classFilter, std::string_view what);
// The first line of the CSV reports: "【<date>_<grade>_<subject>_<class><what>】".
std::string ReportTitleLine(const ReportInput& input, std::string_view what);

// part / whole × 100 in single precision, printed to one decimal ("3.7"); "0.0" when whole is 0.
std::string PercentText(int part, int whole);

} // namespace qmk
