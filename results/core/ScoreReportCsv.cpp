// Lines of the score listings written as CSV text.
#include "ScoreReportCsv.h"

#include "CNumbers.h"
#include "ScoreStats.h"
#include "TextFile.h"

namespace qmk {
namespace {

// Printed twice by ScoreCsvLines, once above and once below the average line; the two star lines
// stay even when the average line is left out.
constexpr std::string_view kStarLine = "★★★★★★★★★★★★★★★★★★★";

// Its averageWithoutRows is false, so an empty grading list gets no average line: its two star
// lines follow the header directly.
constexpr ScoreCsvLayout kGradingWindowLayout{"", "", "考号,姓名,班级,客观题分数,主观题分数,总分",
                                              "这次考试的年级平均分是：", false};
// The report window's title is set between the brackets 【 and 】.
constexpr ScoreCsvLayout kReportWindowLayout{"【", "】", "考号,姓名,班级,得分", "这次考试的平均分是：", false};

} // namespace

const ScoreCsvLayout& ScoreReportCsvLayout(ScoreReportSource source)
{
    // Any source but ReportWindow, GradingWindow included, gets the grading window's layout.
    return source == ScoreReportSource::ReportWindow ? kReportWindowLayout : kGradingWindowLayout;
}

std::vector<std::string> ScoreCsvLines(const ScoreReportInput& input, const ScoreCsvLayout& layout)
{
    const ScoreStats stats = ComputeScoreStats(input);
    std::vector<std::string> lines{std::string(layout.titleOpen) + input.title + std::string(layout.titleClose), "",
                                   std::string(layout.header)};
    for (const ReportRow& row : input.rows)
        lines.push_back(row.examNumber + "," + row.name + "," + row.className + "," + row.total);
    lines.emplace_back(kStarLine);
    // An empty list has no average, so the line shows only where the layout asks for it, as 0.00,
    // which is kDatedScoreFileLayout's case.
    if (stats.average || layout.averageWithoutRows)
        lines.push_back(std::string(layout.averageText) + FormatFixed(stats.average.value_or(0.0f), 2));
    lines.emplace_back(kStarLine);
    // No rows means no rates, so nothing follows the second star line.
    for (const QuestionRate& rate : stats.rates)
        lines.push_back(CorrectRateText(rate));
    return lines;
}

std::string BuildScoreCsv(const ScoreReportInput& input, ScoreReportSource source)
{
    return JoinGbkLines(ScoreCsvLines(input, ScoreReportCsvLayout(source)));
}

} // namespace qmk
