// The blank-rate report: how many answer cells of the listed rows were left unmarked.
#pragma once

#include "ReportInput.h"
#include "Spreadsheet.h"

#include <string>
#include <string_view>

namespace qmk {

inline constexpr std::string_view kBlankRateReport = "未涂率";

struct BlankCount {
    int cells = 0;   // rows × key questions
    int blanks = 0;  // cells that read exactly "【漏选】"; a question the list has no column for has none
};

BlankCount CountBlankCells(const ScoreReportInput& listing);

// "【<date>_<grade>_<subject>_<class>考试未涂率】" and, when rows are listed, the count and the rate
// ("本次考试共有【C】题，其中漏选【B】题。", "未涂率为：<rate>%。"); GBK, CR LF.
std::string BuildBlankRateCsv(const ReportInput& input);

// Sheet "填涂率报表": the report's name merged over A1:F1 (height 25, bold), and A2:F2 merged
// (height 60) holding the count when rows are listed.
Spreadsheet BuildBlankRateSheet(const ReportInput& input);

} // namespace qmk
