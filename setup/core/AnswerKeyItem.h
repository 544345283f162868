// One question of an answer key as the entry windows build it, and the texts the key stores.
#pragma once

#include <string>
#include <string_view>

namespace qmk {

inline constexpr std::string_view kSingleChoice = "单选";
inline constexpr std::string_view kMultiChoice = "多选";
inline constexpr std::string_view kJudgeStrict = "严格判断";
inline constexpr std::string_view kJudgeMissAllowed = "允许漏选";

// The values of one key slot. A single-choice question has no judge mode (empty) and partial score 0.
struct AnswerKeyItem {
    int itemNo = 0;            // question number printed on the sheet
    std::string questionType;  // kSingleChoice or kMultiChoice
    float score = 0;
    std::string answer;        // option letters, e.g. "A" or "BCD"
    std::string judgeMode;     // kJudgeStrict, kJudgeMissAllowed or empty
    float partialScore = 0;

    bool operator==(const AnswerKeyItem&) const = default;
};

} // namespace qmk
