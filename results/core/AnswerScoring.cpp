// Scoring of one answer against one key slot, shared by grading, analysis and correction.
#include "AnswerScoring.h"

#include "AnswerComparison.h"
#include "QMKApp.h"

namespace {

// DecodeAnswerCell reads cells back through these same brackets, so scoring and decoding agree on
// the marking.
constexpr std::string_view kWrongOpen = "【";
constexpr std::string_view kWrongClose = "】";

ScoredAnswer Wrong(const std::string& letters)
{
    return {std::string(kWrongOpen) + letters + std::string(kWrongClose), 0.0f};
}

bool Encloses(std::string_view cell, std::string_view open, std::string_view close)
{
    // The length check keeps Inside's length arithmetic from going below zero.
    return cell.size() >= open.size() + close.size() && cell.starts_with(open) && cell.ends_with(close);
}

std::string Inside(std::string_view cell, std::string_view open, std::string_view close)
{
    return std::string(cell.substr(open.size(), cell.size() - open.size() - close.size()));
}

} // namespace

KeyQuestion KeyQuestionOf(const CQMKApp& key, int slot)
{
    return {key.m_strAnswer[slot], key.m_strQuestionType[slot], key.m_strJudgeMode[slot], key.m_fScore[slot],
            key.m_fPartialScore[slot]};
}

ScoredAnswer ScoreAnswer(const std::string& letters, const KeyQuestion& key)
{
    // A single-choice answer goes through no letter comparison: "AB" against key "A" is simply
    // wrong.
    if (key.questionType == kSingleChoice)
        return letters == key.answer ? ScoredAnswer{letters, key.score} : Wrong(letters);
    // Per the header, 0 means every key letter was given and 1 a proper subset. Any other value is
    // wrong.
    const int comparison = CompareChoiceAnswer(key.answer, letters);
    if (comparison == 0)
        return {letters, key.score};
    if (comparison == 1 && key.judgeMode != kStrictJudge)
        return {"(" + letters + ")", key.partialScore};
    return Wrong(letters);
}

DecodedAnswerCell DecodeAnswerCell(std::string_view cell)
{
    // Checked before the wrong brackets, because "【漏选】" is itself enclosed by them.
    if (cell == kUnansweredCell)
        return {AnswerCellForm::Unanswered, {}};
    if (Encloses(cell, kWrongOpen, kWrongClose))
        return {AnswerCellForm::Wrong, Inside(cell, kWrongOpen, kWrongClose)};
    if (Encloses(cell, "(", ")"))
        return {AnswerCellForm::Partial, Inside(cell, "(", ")")};
    // Any cell without a known decoration counts as a full-score answer.
    return {AnswerCellForm::Full, std::string(cell)};
}
