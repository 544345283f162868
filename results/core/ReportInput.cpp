// What the report window's exports are built from, and the names and titles they share.
#include "ReportInput.h"

#include "CNumbers.h"
#include "DatedScoreFile.h"

namespace qmk {

ReportInput ReportInputOf(std::string grade, std::string subject, ClassFilter classFilter, const CalendarDate& date,
                          const std::vector<std::string>& columnTitles,
                          const std::vector<std::vector<std::string>>& rows, std::vector<KeyAnswer> key)
{
    // The title is built before grade and subject are moved into the result, because
    // DatedExamTitle reads them; built afterwards, it would get moved-from strings.
    std::string title = DatedExamTitle(date, grade, subject);
    return {std::move(grade), std::move(subject), std::move(classFilter), date,
            ScoreReportInputOf(std::move(title), columnTitles, rows, std::move(key))};
}

std::string ReportName(std::string_view grade, const ClassFilter& classFilter, std::string_view what)
{
    // The parts are joined with no separator: grade "高二", a filter whose reportText is "3班" and
    // what "成绩单" give "高二3班成绩单".
    return std::string(grade) + classFilter.reportText() + std::string(what);
}

std::string ReportTitleLine(const ReportInput& input, std::string_view what)
{
    return "【" + input.listing.title + "_" + input.classFilter.reportText() + std::string(what) + "】";
}

std::string PercentText(int part, int whole)
{
    // The zero check avoids dividing by zero. For example, part 1 of whole 27 gives 3.7037…, which
    // FormatFixed rounds to "3.7".
    const float percent = whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole) * 100.0f;
    return FormatFixed(percent, 1);
}

} // namespace qmk
