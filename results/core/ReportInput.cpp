// What the report window's exports are built from, and the names and titles they share.
#include "ReportInput.h"

#include "CNumbers.h"
#include "DatedScoreFile.h"

namespace qmk {

ReportInput ReportInputOf(std::string grade, std::string subject, int classFilter, const CalendarDate& date,
                          const std::vector<std::string>& columnTitles,
                          const std::vector<std::vector<std::string>>& rows, std::vector<KeyAnswer> key)
{
    std::string title = DatedExamTitle(date, grade, subject);
    return {std::move(grade), std::move(subject), classFilter, date,
            ScoreReportInputOf(std::move(title), columnTitles, rows, std::move(key))};
}

std::string ClassText(int classFilter)
{
    return classFilter == 0 ? std::string() : std::to_string(classFilter) + "班";
}

std::string ReportName(std::string_view grade, int classFilter, std::string_view what)
{
    return std::string(grade) + ClassText(classFilter) + std::string(what);
}

std::string ReportTitleLine(const ReportInput& input, std::string_view what)
{
    return "【" + input.listing.title + "_" + ClassText(input.classFilter) + std::string(what) + "】";
}

std::string PercentText(int part, int whole)
{
    const float percent = whole == 0 ? 0.0f : static_cast<float>(part) / static_cast<float>(whole) * 100.0f;
    return FormatFixed(percent, 1);
}

} // namespace qmk
