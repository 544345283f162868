// The blank-rate report as CSV text and as a worksheet.
#include "BlankRateReport.h"

#include "AnswerScoring.h"
#include "ReportSheet.h"
#include "TextFile.h"

namespace qmk {
namespace {

// The count sentence shared by the CSV and the sheet: for example 40 rows, 25 key questions and 7
// unmarked cells give "本次考试共有【1000】题，其中漏选【7】题。".
std::string CountText(const BlankCount& count)
{
    return "本次考试共有【" + std::to_string(count.cells) + "】题，其中漏选【" + std::to_string(count.blanks)
        + "】题。";
}

} // namespace

BlankCount CountBlankCells(const ScoreReportInput& listing)
{
    const int questions = static_cast<int>(listing.key.size());
    // Cells are counted for every key question on every row, whether or not the list has a column
    // for it: 40 rows and 25 key entries give 1000.
    BlankCount count{static_cast<int>(listing.rows.size()) * questions, 0};
    for (int question = 1; question <= questions; ++question)
        for (const ReportRow& row : listing.rows)
            count.blanks += row.answerCell(question) == kUnansweredCell ? 1 : 0;
    return count;
}

std::string BuildBlankRateCsv(const ReportInput& input)
{
    std::vector<std::string> lines{ReportTitleLine(input, "考试未涂率")};
    // With no rows only the title line is written, so no rate is ever taken over zero cells.
    if (!input.listing.rows.empty()) {
        const BlankCount count = CountBlankCells(input.listing);
        lines.push_back(CountText(count));
        lines.push_back("未涂率为：" + PercentText(count.blanks, count.cells) + "%。");
    }
    return JoinGbkLines(lines);
}

Spreadsheet BuildBlankRateSheet(const ReportInput& input)
{
    Spreadsheet sheet = TitledSheet("填涂率报表", "F1", ReportName(input.grade, input.classFilter, kBlankRateReport));
    SummaryRow(sheet);
    if (!input.listing.rows.empty())
        sheet.range("A2", "A2").setValue(CountText(CountBlankCells(input.listing)));
    return sheet;
}

} // namespace qmk
