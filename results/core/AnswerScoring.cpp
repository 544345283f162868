// Scoring of one answer against one key slot, shared by grading, analysis and correction.
#include "AnswerScoring.h"

#include "AnswerComparison.h"
#include "QMKApp.h"

namespace {

ScoredAnswer Wrong(const std::string& letters)
{
    return {"【" + letters + "】", 0.0f};
}

} // namespace

KeyQuestion KeyQuestionOf(const CQMKApp& key, int slot)
{
    return {key.m_strAnswer[slot], key.m_strQuestionType[slot], key.m_strJudgeMode[slot], key.m_fScore[slot],
            key.m_fPartialScore[slot]};
}

ScoredAnswer ScoreAnswer(const std::string& letters, const KeyQuestion& key)
{
    if (key.questionType == kSingleChoice)
        return letters == key.answer ? ScoredAnswer{letters, key.score} : Wrong(letters);
    const int comparison = CompareChoiceAnswer(key.answer, letters);
    if (comparison == 0)
        return {letters, key.score};
    if (comparison == 1 && key.judgeMode != kStrictJudge)
        return {"(" + letters + ")", key.partialScore};
    return Wrong(letters);
}
