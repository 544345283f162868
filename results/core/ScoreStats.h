// The grade average and the correct rate of every question, as every score listing prints them.
#pragma once

#include "ScoreReportInput.h"

#include <optional>
#include <string>
#include <vector>

namespace qmk {

struct QuestionRate {
    std::string title;  // the question's column title
    float percent = 0.0f;
};

// Both are empty when no row is listed.
struct ScoreStats {
    std::optional<float> average;
    std::vector<QuestionRate> rates;  // one per key question, in key order
};

// The average sums the totals read as decimal numbers in single precision; a question's rate is the
// share of rows whose cell equals the key's letters byte for byte, so partial, wrong and unanswered
// cells never count, nor does a question the list has no column for.
ScoreStats ComputeScoreStats(const ScoreReportInput& input);

// "<title>的正答率为：<rate>%。" with the rate to one decimal.
std::string CorrectRateText(const QuestionRate& rate);

} // namespace qmk
