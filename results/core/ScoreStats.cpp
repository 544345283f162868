// Grade average and per-question correct rates over the listed rows.
#include "ScoreStats.h"

#include "CNumbers.h"

namespace qmk {

ScoreStats ComputeScoreStats(const ScoreReportInput& input)
{
    ScoreStats stats;
    if (input.rows.empty())
        return stats;
    const auto rows = static_cast<float>(input.rows.size());
    // Each total is added as the double it reads as and only the sum is rounded, as the stored
    // averages have always been computed.
    float sum = 0.0f;
    for (const ReportRow& row : input.rows)
        sum = static_cast<float>(sum + LeadingReal(row.total));
    stats.average = sum / rows;
    for (int question = 1; question <= static_cast<int>(input.key.size()); ++question) {
        int correct = 0;
        if (input.hasColumn(question)) {
            for (const ReportRow& row : input.rows)
                correct += row.answerCell(question) == input.key[question - 1].answer ? 1 : 0;
        }
        stats.rates.push_back({input.questionTitle(question), static_cast<float>(correct) / rows * 100.0f});
    }
    return stats;
}

std::string CorrectRateText(const QuestionRate& rate)
{
    return rate.title + "的正答率为：" + FormatFixed(rate.percent, 1) + "%。";
}

} // namespace qmk
