// The one rule that turns the letters read for a question into its answer cell and its points.
#pragma once

#include <string>
#include <string_view>

class CQMKApp;

inline constexpr std::string_view kSingleChoice = "单选";
inline constexpr std::string_view kMultipleChoice = "多选";
inline constexpr std::string_view kStrictJudge = "严格判断";
inline constexpr std::string_view kLenientJudge = "允许漏选";
// What the question reader gives for a question with no option filled; never equal to a key.
inline constexpr std::string_view kNothingFilled = "漏选";

// The cell of a question with no option filled: "漏选" judged wrong.
inline constexpr std::string_view kUnansweredCell = "【漏选】";

// One slot of the answer key, as the scoring rule needs it.
struct KeyQuestion {
    std::string_view answer;
    std::string_view questionType;  // "单选"; any other kind is judged as multiple choice
    std::string_view judgeMode;     // "严格判断"; any other mode allows a partial answer
    float score = 0.0f;
    float partialScore = 0.0f;
};

KeyQuestion KeyQuestionOf(const CQMKApp& key, int slot);

struct ScoredAnswer {
    std::string cell;   // the letters, "(letters)" for partial credit, "【letters】" for none
    float points = 0.0f;
};

// A single-choice answer must equal the key byte for byte. Any other answer is compared by
// CompareChoiceAnswer: all of the key's letters earn the score; a proper subset earns the partial score
// unless the judge mode is strict; anything else, a blank "漏选" included, earns nothing.
ScoredAnswer ScoreAnswer(const std::string& letters, const KeyQuestion& key);

// How a result row's answer cell was judged, read back from its decoration.
enum class AnswerCellForm {
    Full,        // the letters alone: full score
    Partial,     // "(letters)": a proper subset under "允许漏选"
    Wrong,       // "【letters】"
    Unanswered,  // "【漏选】"
};

struct DecodedAnswerCell {
    AnswerCellForm form = AnswerCellForm::Full;
    std::string letters;  // without the decoration; empty for an unanswered question
};

DecodedAnswerCell DecodeAnswerCell(std::string_view cell);
