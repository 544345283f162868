// A row of the answer-key list: the six texts the teacher sees, and their meaning as a key slot.
#pragma once

#include "AnswerKeyItem.h"

#include <array>
#include <string>

namespace qmk {

// Columns "题号", "类型", "分值", "标准答案", "多选判断", "漏选得分".
struct AnswerKeyRow {
    static constexpr int kColumns = 6;

    std::string number;
    std::string kind;
    std::string score;
    std::string answer;
    std::string judge;
    std::string partial;

    std::array<std::string, kColumns> cells() const { return {number, kind, score, answer, judge, partial}; }
    bool operator==(const AnswerKeyRow&) const = default;
};

// Marks the judge and partial-score columns of a single-choice row.
inline constexpr std::string_view kNoJudge = "-";

// The slot values of a row: texts as they stand, numbers from their leading digits ("-" reads as 0).
AnswerKeyItem ItemFromRow(const AnswerKeyRow& row);

// The row showing a stored slot: "%d" number, "%.1f" scores, "-" and "-" without a judge mode.
AnswerKeyRow RowFromItem(const AnswerKeyItem& item);

} // namespace qmk
