// Checks of a key segment and the rows it produces.
#include "KeySegment.h"

#include "CNumbers.h"

#include <algorithm>

namespace qmk {
namespace {

// Scores are typed as plain decimals: a comma or any other mark is a typing error.
bool IsScoreText(const std::string& text)
{
    // An empty text passes, because all_of over no characters is true, so an empty partial score
    // gets through.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

} // namespace

// Checks run in this order and only the first failure is returned, so a segment 5..3 reports the
// order message even if its scores are also mistyped.
std::optional<std::string> KeySegmentError(const KeySegment& segment, int maxQuestion, int lastListedQuestion)
{
    if (segment.last > maxQuestion)
        return "结尾题号大于您当前所选答题卡最大题目数量：" + std::to_string(maxQuestion);
    if (segment.first > segment.last)
        return std::string("当前段设置结尾题号不能小于起始题号");
    if (LeadingReal(segment.partialScore) > LeadingReal(segment.score))
        return std::string("漏选得分不能大于题分值");
    if (!IsScoreText(segment.score) || !IsScoreText(segment.partialScore))
        return std::string("您输入的分值有误，请检查");
    // Example: with rows up to question 10 listed, a segment starting at 10 is refused and one
    // starting at 11 accepted.
    if (segment.first <= lastListedQuestion)
        return std::string("设置有误请检查或点击重置按钮");
    return std::nullopt;
}

AnswerKeyRow SegmentRow(const KeySegment& segment, int question, const std::string& letters)
{
    // Kind, judge and partial start empty and are set by the branch below.
    AnswerKeyRow row{std::to_string(question), {}, segment.score, letters, {}, {}};
    // Single-choice rows carry no judge mode, strict multi-choice rows give 0.0 for a partial
    // answer, and only miss-allowed rows keep the typed partial score.
    if (segment.kind == QuestionKind::Single) {
        row.kind = kSingleChoice;
        row.judge = kNoJudge;
        row.partial = kNoJudge;
    } else if (segment.judge == JudgeMode::Strict) {
        row.kind = kMultiChoice;
        row.judge = kJudgeStrict;
        row.partial = "0.0";
    } else {
        row.kind = kMultiChoice;
        row.judge = kJudgeMissAllowed;
        row.partial = segment.partialScore;
    }
    return row;
}

} // namespace qmk
