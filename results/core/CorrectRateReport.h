// The correct-rate report: per key question, how many listed rows hold the key and how often each option was marked.
#pragma once

#include "ReportInput.h"
#include "Spreadsheet.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

inline constexpr std::string_view kCorrectRateReport = "正答率";

inline constexpr int kOptionLetters = 8;  // A to H

struct QuestionTally {
    std::string title;   // the list column's title, or "第%d题" for a question without a column
    std::string answer;  // the key's letters
    int correct = 0;     // cells equal to the key byte for byte
    std::array<int, kOptionLetters> options{};  // capitals A..H over the cells' GBK bytes, every repeat counted
};

// One tally per key question, in key order. Decorated cells are never correct, but the letters inside
// them count for their options; a question the list has no column for counts nothing.
std::vector<QuestionTally> TallyAnswers(const ScoreReportInput& listing);

// "【<date>_<grade>_<subject>_<class>考试正答率】", then per question when rows are listed: the correct
// rate and, for A to D and for each of E to H marked at least once, ",选X人数为n人，比例为r%"; GBK, CR LF.
std::string BuildCorrectRateCsv(const ReportInput& input);

// Sheet "正答率报表": A1:Z100 centred; the name merged over A1:L1 (height 25, bold); the option groups
// in row 2 and their headers in row 3; from row 4 one row per question when rows are listed, E to H in
// columns M to T only where marked.
Spreadsheet BuildCorrectRateSheet(const ReportInput& input);

} // namespace qmk
