// The score listing as CSV text: the dated score file of a save and the score reports of the windows.
#pragma once

#include "ScoreReportInput.h"

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// Where the listings differ. Every one holds the title, an empty line, the header, one line per row
// (exam number, name, class, total), the average between two star lines and one correct-rate line
// per key question when there are rows.
struct ScoreCsvLayout {
    std::string_view titleOpen;   // before the title
    std::string_view titleClose;  // after it
    std::string_view header;
    std::string_view averageText; // before the average
    bool averageWithoutRows;      // an empty list still prints its average, as 0.00
};

inline constexpr ScoreCsvLayout kDatedScoreFileLayout{"", "", "考号,姓名,班级,得分", "这次考试的年级平均分是：", true};

// The report's layout for the window it comes from.
const ScoreCsvLayout& ScoreReportCsvLayout(ScoreReportSource source);

std::vector<std::string> ScoreCsvLines(const ScoreReportInput& input, const ScoreCsvLayout& layout);

// The report's file: GBK, every line ended by CR LF.
std::string BuildScoreCsv(const ScoreReportInput& input, ScoreReportSource source);

} // namespace qmk
