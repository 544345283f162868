// The fields of one segment of the answer-key list (questions first..last of one kind) and their checks.
#pragma once

#include "AnswerKeyRow.h"

#include <optional>
#include <string>

namespace qmk {

enum class QuestionKind { Single, Multiple };
enum class JudgeMode { Strict, MissAllowed };

struct KeySegment {
    int first = 1;
    int last = 0;
    std::string score = "1.0";  // as typed, at most 4 bytes
    QuestionKind kind = QuestionKind::Single;
    std::string partialScore;   // as typed, at most 4 bytes; empty reads as 0
    JudgeMode judge = JudgeMode::Strict;
};

// The first check the segment fails, as the message to show, or nothing when it may be entered.
// `lastListedQuestion` is the number of the last row already listed (0 with none): a segment must
// start after it, so no question can be listed twice.
std::optional<std::string> KeySegmentError(const KeySegment& segment, int maxQuestion, int lastListedQuestion);

// The list row of question `question` of the segment, answered with `letters`.
AnswerKeyRow SegmentRow(const KeySegment& segment, int question, const std::string& letters);

} // namespace qmk
