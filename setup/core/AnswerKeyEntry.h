// The answer key being built segment by segment in the second entry step, without its window.
#pragma once

#include "AnswerKeyRow.h"
#include "KeySegment.h"

#include <functional>
#include <string>
#include <vector>

class CQMKApp;

namespace qmk {

class AnswerKeyEntry {
public:
    // Asks the answer of one question: the option letters, or "" when nothing was chosen.
    using AnswerPicker = std::function<std::string(int question, QuestionKind kind)>;

    enum class Outcome {
        Refused,        // a check failed; nothing changed
        AnswerMissing,  // the picker gave nothing: the segment now starts at that question
        Continue,       // the segment is listed; the next one runs to the last question of the sheet
        Complete,       // the segment reached the last question of the sheet
    };
    struct SegmentResult {
        Outcome outcome;
        std::string message; // shown to the teacher; empty for Continue
    };

    // `maxQuestion` is the highest question number of the chosen sheet.
    explicit AnswerKeyEntry(int maxQuestion);

    int maxQuestion() const { return m_maxQuestion; }
    KeySegment& segment() { return m_segment; }
    const KeySegment& segment() const { return m_segment; }
    const std::vector<AnswerKeyRow>& rows() const { return m_rows; }

    // Checks the segment, then asks each of its questions in turn and lists the answers.
    SegmentResult EnterSegment(const AnswerPicker& pick);
    // Empties the list and starts again from question 1; kind, scores and judge mode stay.
    void ResetSegments();
    // Lists the key the application object holds, after a text entry stored it.
    void ShowStoredKey(const CQMKApp& app);
    // Stores the listed rows as the key, unless they are the stored key already, and marks the key
    // entered. An empty list stores nothing.
    void Finish(CQMKApp& app);

private:
    int highestListedQuestion() const;

    int m_maxQuestion;
    KeySegment m_segment;
    std::vector<AnswerKeyRow> m_rows;
    bool m_rowsStored = false;
};

} // namespace qmk
