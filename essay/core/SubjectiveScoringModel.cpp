// Essay scoring without a window: the questions, the students, the sheet being scored and the keypad.
#include "SubjectiveScoringModel.h"

#include "CNumbers.h"
#include "SavedStudentMatch.h"

#include <algorithm>
#include <iterator>

namespace qmk {

void SubjectiveScoringModel::AppendStudents(std::vector<EssayStudent> students)
{
    // Each student's cells are resized to the current question count: extra cells are cut off and
    // missing ones are added empty.
    for (EssayStudent& student : students) {
        student.scores.resize(m_questions.size());
        m_students.push_back(std::move(student));
    }
}

void SubjectiveScoringModel::ReplaceFetchedStudents(std::vector<EssayStudent> students)
{
    // The fetched students are always the last m_nFetchedStudents rows. For example, with 30 rows
    // of which 10 were fetched, the first fetched row is 20.
    const auto firstFetched = static_cast<std::ptrdiff_t>(m_students.size() - m_nFetchedStudents);
    // The previous fetch's rows are moved out and then cut from the list, so only the students of
    // this copy's own file remain before the new fetch is appended.
    std::vector<EssayStudent> earlier(std::make_move_iterator(m_students.begin() + firstFetched),
                                      std::make_move_iterator(m_students.end()));
    m_students.resize(static_cast<std::size_t>(firstFetched));
    // The new fetch acts as the listed side and the previous fetch as the saved side, so a score
    // goes only to a student MatchSavedStudents is certain of.
    const SavedStudentMatch match = MatchSavedStudents(students, earlier, m_nExamDigits);
    std::vector<bool> carried(earlier.size(), false);
    for (std::size_t row = 0; row < students.size(); ++row) {
        if (const std::optional<std::size_t> before = match.savedOfListed[row]) {
            // The total and scores given here replace whatever the new fetch brought for that
            // student.
            students[row].essayTotal = std::move(earlier[*before].essayTotal);
            students[row].scores = std::move(earlier[*before].scores);
            carried[*before] = true;
        }
    }
    for (std::size_t row = 0; row < earlier.size(); ++row) {
        // Previous rows that no new row took and that hold scores are appended after the new
        // fetch. Previous rows without scores are dropped.
        if (!carried[row] && earlier[row].hasScores())
            students.push_back(std::move(earlier[row]));
    }
    // The count includes the previous rows kept above, so the next fetch replaces them as well.
    m_nFetchedStudents = students.size();
    AppendStudents(std::move(students));
    // The current row may now hold another student, so the sheet starts again rather than mixing
    // two students' scores.
    if (m_nCurRow >= firstFetched)
        restartSheet();
}

void SubjectiveScoringModel::ClearQuestions()
{
    m_questions.clear();
    for (EssayStudent& student : m_students)
        student.scores.clear();
    restartSheet();
}

void SubjectiveScoringModel::AddQuestion(SubjectiveQuestion question)
{
    // A question's score holds only the sheet in progress, so it always starts empty.
    question.score.clear();
    m_questions.push_back(std::move(question));
    // Every existing cell keeps its text; each student gains one empty cell for the new question.
    for (EssayStudent& student : m_students)
        student.scores.resize(m_questions.size());
    restartSheet();
}

std::vector<std::string> SubjectiveScoringModel::QuestionTitles() const
{
    std::vector<std::string> titles;
    for (const SubjectiveQuestion& question : m_questions)
        titles.push_back(QuestionTitle(question));
    return titles;
}

namespace {

// A new setup of the questions empties every question cell and keeps the total: a student left so, with
// the total of its saved line, lost only the saved scores that made that total.
bool LeftByNewSetup(const EssayStudent& student, const EssayStudent& saved)
{
    return !student.essayTotal.empty() && student.essayTotal == saved.essayTotal
        && std::ranges::all_of(student.scores, [](const std::string& score) { return score.empty(); });
}

} // namespace

SavedScoresTaken SubjectiveScoringModel::TakeSavedScores(const SavedEssayResults& saved)
{
    SavedScoresTaken outcome;
    // Titles must match in text and in order, because saved scores are placed into cells by
    // position.
    if (m_questions.empty() || saved.questionTitles != QuestionTitles())
        return outcome;
    const SavedStudentMatch match = MatchSavedStudents(m_students, saved.students, m_nExamDigits);
    for (std::size_t row = 0; row < m_students.size(); ++row) {
        EssayStudent& student = m_students[row];
        const std::optional<std::size_t> line = match.savedOfListed[row];
        // Students with no certain saved line are skipped. So are students already scored, unless
        // LeftByNewSetup applies: for example, a student with total "12.0" and all cells empty
        // after a new setup takes back its saved line whose total is also "12.0".
        if (!line || (student.hasScores() && !LeftByNewSetup(student, saved.students[*line])))
            continue;
        student.essayTotal = saved.students[*line].essayTotal;
        student.scores = saved.students[*line].scores;
        // A student counts as taken only when the line it took holds something.
        outcome.taken += student.hasScores() ? 1 : 0;
    }
    outcome.undecided = static_cast<int>(std::ranges::count_if(
        match.undecided, [&](std::size_t line) { return saved.students[line].hasScores(); }));
    outcome.lastLineCutShort = saved.lastLineCutShort;
    return outcome;
}

bool SubjectiveScoringModel::ChooseStudent(int row)
{
    if (row < 0 || row >= static_cast<int>(m_students.size()))
        return false;
    // Choosing the current row again keeps the sheet in progress.
    if (row != m_nCurRow)
        restartSheet();
    m_nCurRow = row;
    return true;
}

bool SubjectiveScoringModel::hasCurrentStudent() const
{
    // The current row can lie past the end of the list, for example when no student is listed yet.
    return m_nCurRow >= 0 && m_nCurRow < static_cast<int>(m_students.size());
}

bool SubjectiveScoringModel::keypadUsable() const
{
    return !m_questions.empty() && m_bPictureShown && hasCurrentStudent();
}

void SubjectiveScoringModel::setEntry(std::string entry)
{
    m_strScoreInput = std::move(entry);
    m_strEntryText = m_strScoreInput;
}

bool SubjectiveScoringModel::PressDigit(int digit)
{
    if (!keypadUsable() || digit < 0 || digit > 9)
        return false;
    setEntry(m_strScoreInput + static_cast<char>('0' + digit));
    return true;
}

bool SubjectiveScoringModel::PressHalfPoint()
{
    // Once the score contains a dot, a half point is refused, so "3" becomes "3.5" and "3.5" stays
    // as it is.
    if (!keypadUsable() || m_strScoreInput.find('.') != std::string::npos)
        return false;
    setEntry(m_strScoreInput.empty() ? "0.5" : m_strScoreInput + ".5");
    return true;
}

// The full mark is held in single precision and the typed score in double, so a score typed as the
// full mark always passes.
ConfirmOutcome SubjectiveScoringModel::Confirm()
{
    ConfirmOutcome outcome;
    if (m_questions.empty() || m_strScoreInput.empty() || !hasCurrentStudent())
        return outcome;
    // The current question number is 1-based; it is turned into the index of the question and of
    // the student's cell.
    SubjectiveQuestion& question = m_questions[static_cast<std::size_t>(m_nCurQuestion - 1)];
    const float fullMark = static_cast<float>(LeadingReal(question.fullMark));
    if (LeadingReal(m_strScoreInput) > fullMark) {
        outcome.result = ConfirmResult::Refused;
        outcome.messages.push_back(kOverFullMark);
        // For example, with a full mark of "4", a typed "4.5" is dropped here and the same
        // question stays current.
        setEntry("");
        return outcome;
    }
    // The question keeps the score for the sheet's total, and the student's cell keeps it for the
    // result file.
    question.score = m_strScoreInput;
    m_students[static_cast<std::size_t>(m_nCurRow)].scores[static_cast<std::size_t>(m_nCurQuestion - 1)] =
        m_strScoreInput;
    m_bScoresUnsaved = true;
    if (m_nCurQuestion < QuestionCount()) {
        outcome.result = ConfirmResult::Accepted;
        // The running text grows by one score at a time; for example, after "3" and "2.5" are
        // confirmed it reads "3 + 2.5 + ".
        m_strRunningText += m_strScoreInput + " + ";
        m_strScoreInput.clear(); // the edit keeps showing the accepted score until the next key
        ++m_nCurQuestion;
        return outcome;
    }
    completeSheet(outcome);
    return outcome;
}

// The total adds in double and keeps the sum in single precision after each question.
void SubjectiveScoringModel::completeSheet(ConfirmOutcome& outcome)
{
    outcome.result = ConfirmResult::SheetCompleted;
    float total = 0.0f;
    // The total adds the sheet's scores. Each of them was confirmed for this student, because
    // choosing another student or changing the setup clears them all. For example, 3 and 2.5 give
    // "5.5".
    for (const SubjectiveQuestion& question : m_questions)
        total = static_cast<float>(static_cast<double>(total) + LeadingReal(question.score));
    m_students[static_cast<std::size_t>(m_nCurRow)].essayTotal = FormatFixed(total, 1);
    restartSheet();
    // This text is set after restartSheet, because restartSheet empties the entry text.
    m_strEntryText = kSheetDone;
    // On the last row the current student stays the same and only the all-done message is added.
    if (m_nCurRow + 1 < static_cast<int>(m_students.size()))
        ++m_nCurRow;
    else
        outcome.messages.push_back(kAllDone);
}

void SubjectiveScoringModel::restartSheet()
{
    m_nCurQuestion = 1;
    setEntry("");
    m_strRunningText.clear();
    for (SubjectiveQuestion& question : m_questions)
        question.score.clear();
}

ScoringCounts SubjectiveScoringModel::Counts() const
{
    ScoringCounts counts;
    counts.students = static_cast<int>(m_students.size());
    for (const EssayStudent& student : m_students)
        ++(student.essayTotal.empty() ? counts.unscored : counts.scored);
    return counts;
}

} // namespace qmk
