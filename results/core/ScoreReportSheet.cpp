// The score report's worksheet, cell by cell as the report has always been laid out.
#include "ScoreReportSheet.h"

#include "CNumbers.h"
#include "ScoreStats.h"

#include <array>

namespace qmk {
namespace {

struct TitleAlignment {
    ScoreReportSource source;
    ExportTarget program;
    HorizontalAlignment alignment;
};

// The grading windows' second-program writer sets left and then centre: centre is what stays.
constexpr std::array<TitleAlignment, 4> kTitleAlignments{{
    {ScoreReportSource::GradingWindow, ExportTarget::Excel, HorizontalAlignment::Left},
    {ScoreReportSource::GradingWindow, ExportTarget::Wps, HorizontalAlignment::Center},
    {ScoreReportSource::ReportWindow, ExportTarget::Excel, HorizontalAlignment::Left},
    {ScoreReportSource::ReportWindow, ExportTarget::Wps, HorizontalAlignment::Center},
}};

HorizontalAlignment TitleAlignmentOf(ScoreReportSource source, ExportTarget program)
{
    for (const TitleAlignment& entry : kTitleAlignments)
        if (entry.source == source && entry.program == program)
            return entry.alignment;
    return HorizontalAlignment::Left;
}

struct HeaderCell {
    const char* cell;
    const char* text;
    bool autoFit;  // the column is fitted right after its header is written
};

constexpr std::array<HeaderCell, 6> kHeader{{
    {"A2", "考号", false},
    {"B2", "姓名", false},
    {"C2", "班级", false},
    {"D2", "客观题分数", true},
    {"E2", "主观题分数", true},
    {"F2", "总分", false},
}};

const std::string kFifteenStars = "★★★★★★★★★★★★★★★";

// Row `row` (from 1) merged over columns A to F.
Spreadsheet::Range MergedRow(Spreadsheet& sheet, int row)
{
    Spreadsheet::Range range = sheet.range("A" + std::to_string(row), "F" + std::to_string(row));
    range.merge();
    return range;
}

} // namespace

Spreadsheet BuildScoreSheet(const ScoreReportInput& input, ScoreReportSource source, ExportTarget program)
{
    Spreadsheet sheet;
    sheet.setName("成绩报表");
    Spreadsheet::Range title = MergedRow(sheet, 1);
    title.setRowHeight(25);
    title.setHorizontalAlignment(TitleAlignmentOf(source, program));
    title.setBold();
    title.setValue(input.title);
    for (const HeaderCell& header : kHeader) {
        Spreadsheet::Range cell = sheet.range(header.cell, header.cell);
        cell.setValue(header.text);
        if (header.autoFit)
            cell.autoFitColumns();
    }

    // Data and average through the one cell A3, as rows counted from it.
    Spreadsheet::Range first = sheet.range("A3", "A3");
    const int rows = static_cast<int>(input.rows.size());
    for (int r = 0; r < rows; ++r) {
        const ReportRow& row = input.rows[r];
        first.setItem(r + 1, 1, row.examNumber);
        first.setItem(r + 1, 2, row.name);
        first.setItem(r + 1, 3, row.className);
        first.setItem(r + 1, 4, row.total);
    }
    const ScoreStats stats = ComputeScoreStats(input);
    if (!stats.average)
        return sheet;
    const std::string average = "\n这次考试年级平均分为：" + FormatFixed(*stats.average, 2) + "\n";
    first.setItem(rows + 1, 1, kFifteenStars + average + kFifteenStars);
    MergedRow(sheet, rows + 3).setRowHeight(60);
    MergedRow(sheet, rows + 4).setValue("★★★★★正答率★★★★★");
    for (std::size_t q = 0; q < stats.rates.size(); ++q)
        MergedRow(sheet, rows + 5 + static_cast<int>(q)).setValue(CorrectRateText(stats.rates[q]));
    return sheet;
}

} // namespace qmk
