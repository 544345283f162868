// The score report as a worksheet: title, header, one row per student, average and correct rates.
#pragma once

#include "ExportTarget.h"
#include "ScoreReportInput.h"
#include "Spreadsheet.h"

namespace qmk {

// Sheet "成绩报表": the title merged over A1:F1 (height 25, bold); the header "考号" .. "总分" in row 2
// with D and E fitted to it; from row 3 the exam number, name, class and total of each row, E and F
// left empty; then, when there are rows, the average (height 60), the banner and one correct-rate
// line per key question, each merged over A:F. Only the title's alignment depends on the window and
// the spreadsheet program (`Excel` or `Wps`).
Spreadsheet BuildScoreSheet(const ScoreReportInput& input, ScoreReportSource source, ExportTarget program);

} // namespace qmk
