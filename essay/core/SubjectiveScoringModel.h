// Essay scoring without a window: the questions, the students, the sheet being scored and the keypad.
#pragma once

#include "EssayRows.h"
#include "SavedEssayResults.h"
#include "SettingsKeys.h"

#include <string>
#include <vector>

namespace qmk {

enum class ConfirmResult {
    Ignored,         // no question, no typed score or no student: nothing changed
    Refused,         // over the full mark: the typed score was dropped, the question stays current
    Accepted,        // the score went into the question and the student's cell; the next question is current
    SheetCompleted,  // the last question's score was accepted: total written, the next student is current
};

struct ConfirmOutcome {
    ConfirmResult result = ConfirmResult::Ignored;
    std::vector<std::string> messages; // to show, in order

    // After an accepted score the current student's picture is loaded again (the next one's after a sheet).
    bool loadsPicture() const { return result == ConfirmResult::Accepted || result == ConfirmResult::SheetCompleted; }
};

// What taking back the scores of an earlier session did.
struct SavedScoresTaken {
    int taken = 0;      // students that took their scores back
    int undecided = 0;  // scored lines of the file given to no one: no listed student is the one for certain
    bool lastLineCutShort = false;  // the file's last line was cut short: no student took it
};

struct ScoringCounts {
    int students = 0;
    int scored = 0;    // with an essay total
    int unscored = 0;
};

// The teacher sets up the questions, then scores one student's sheet after the other: digits and a half
// point build the score of the current question, "+" confirms it against the question's full mark, and
// confirming the last question writes the student's total and moves to the next student. Scores stay
// the typed texts; they become numbers only for the full-mark test and the total.
class SubjectiveScoringModel {
public:
    const std::vector<SubjectiveQuestion>& Questions() const { return m_questions; }
    const std::vector<EssayStudent>& Students() const { return m_students; }
    int QuestionCount() const { return static_cast<int>(m_questions.size()); }

    // The digits of the exam's numbers (软件设置 → 考号定义): saved lines and students compare their
    // numbers at it (MatchSavedStudents).
    int ExamDigits() const { return m_nExamDigits; }
    void SetExamDigits(int digits) { m_nExamDigits = digits; }

    // Adds students after those listed, each with an empty cell per question.
    void AppendStudents(std::vector<EssayStudent> students);
    // The students of a result file fetched from another copy's server take the place of the previous
    // fetch's, after the students of this copy's own file. One fetched before keeps the essay total and
    // scores given to it here (MatchSavedStudents tells which it is); one scored here that the new fetch
    // does not hold for certain stays listed after it, so no score given is lost. When the current
    // student is a fetched one, the sheet starts again.
    void ReplaceFetchedStudents(std::vector<EssayStudent> students);

    // A new setup or import starts here: the questions go, and with them every student's question
    // cells (the essay totals stay); the sheet starts again.
    void ClearQuestions();
    // Appends a question with an empty score and an empty cell for every student; the sheet starts again.
    void AddQuestion(SubjectiveQuestion question);
    // The questions' column titles, in order.
    std::vector<std::string> QuestionTitles() const;

    // Once the questions are set up as an earlier session saved them, every listed student not scored
    // yet takes the total and scores of the saved line that is certainly its own (MatchSavedStudents).
    // They count as saved. None are taken when the saved file is of other questions.
    SavedScoresTaken TakeSavedScores(const SavedEssayResults& saved);

    int CurrentRow() const { return m_nCurRow; }              // the student being scored
    int CurrentQuestion() const { return m_nCurQuestion; }    // 1-based
    const std::string& Entry() const { return m_strScoreInput; }
    // What the score edit shows: the typed score, the last accepted one until the next key, or the
    // end-of-sheet note.
    const std::string& EntryText() const { return m_strEntryText; }
    // The confirmed scores of the sheet, each followed by " + ".
    const std::string& RunningText() const { return m_strRunningText; }

    // Whether the current student's picture is shown; the keypad works only while it is.
    bool PictureShown() const { return m_bPictureShown; }
    void SetPictureShown(bool shown) { m_bPictureShown = shown; }

    // Makes a listed row current; another student than the current one starts the sheet again, so no
    // total mixes two students' scores. False for a row outside the list, which changes nothing.
    bool ChooseStudent(int row);

    // A keypad digit 0..9; false when the keypad is not usable and nothing changed.
    bool PressDigit(int digit);
    // ".5": "0.5" on an empty score, otherwise appended once per score.
    bool PressHalfPoint();
    ConfirmOutcome Confirm();

    ScoringCounts Counts() const;

    // A score was confirmed since the result file was last written from this model, or since the model
    // was made when it never was.
    bool HasUnsavedScores() const { return m_bScoresUnsaved; }
    // The result file now holds every score given.
    void MarkScoresSaved() { m_bScoresUnsaved = false; }

    static constexpr const char* kOverFullMark = "所给分值不能大于题目满分";
    static constexpr const char* kSheetDone = "本张阅卷完毕";
    static constexpr const char* kAllDone = "主观题阅卷完毕";

private:
    bool keypadUsable() const;
    bool hasCurrentStudent() const;
    void setEntry(std::string entry);
    void restartSheet();
    void completeSheet(ConfirmOutcome& outcome);

    std::vector<SubjectiveQuestion> m_questions;
    std::vector<EssayStudent> m_students;
    std::size_t m_nFetchedStudents = 0; // the last rows of m_students came from a server
    int m_nExamDigits = settings::kDefaultCodeNum;
    int m_nCurRow = 0;
    int m_nCurQuestion = 1;
    std::string m_strScoreInput;
    std::string m_strEntryText;
    std::string m_strRunningText;
    bool m_bPictureShown = true; // until a picture fails to load
    bool m_bScoresUnsaved = false;
};

} // namespace qmk
