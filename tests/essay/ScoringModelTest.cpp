// The scoring model: typing a score, confirming it, completing a sheet, starting one again and the guards.
#include "SubjectiveScoringModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qmk;

namespace {

// Drives SubjectiveScoringModel through its public calls only, so each test reads like a teacher's
// session. ModelWith appends students whose exam numbers count up from 1001, then adds questions
// numbered from 1, and Press replays a key string. The assertions read back the entry text, the
// running text, the current question and row, and each student's cells. The tests cover the
// score-entry table, sheet completion and the wrap on the last student, the sheet starting again
// after a change of student or setup, restoring saved scores, the keypad guards checked through a
// whole-state string, the counts and how fetched students merge after the model's own.
SubjectiveScoringModel ModelWith(const std::vector<std::string>& fullMarks, int students)
{
    SubjectiveScoringModel model;
    std::vector<EssayStudent> rows;
    for (int s = 0; s < students; ++s)
        rows.push_back({std::to_string(1001 + s), "学生", "1", "80", {}, {}});
    model.AppendStudents(rows);
    for (std::size_t q = 0; q < fullMarks.size(); ++q)
        model.AddQuestion({std::to_string(q + 1), "", fullMarks[q], {}});
    return model;
}

// Keys as the teacher presses them: a digit, "h" for ".5" and "+" to confirm. The outcome of the last "+".
ConfirmOutcome Press(SubjectiveScoringModel& model, std::string_view keys)
{
    // Only a '+' overwrites this, so a key string ending in digits reports the outcome of its last
    // confirmation: "7+4" returns what "7+" returned.
    ConfirmOutcome last;
    // Any key other than 'h' or '+' is turned into a digit by subtracting '0', so key strings here
    // hold only 0-9, h and +.
    for (const char key : keys) {
        if (key == 'h')
            model.PressHalfPoint();
        else if (key == '+')
            last = model.Confirm();
        else
            model.PressDigit(key - '0');
    }
    return last;
}

// One row of the entry table. The test builds a model with this full mark for question 1 and 10
// for question 2, and one student.
struct EntryCase {
    const char* name;
    const char* fullMark;
    const char* keys;
    const char* entryText;    // what the score edit shows afterwards
    const char* firstScore;   // question 1's score on the sheet
    int question;             // the current question afterwards
    // The messages the last confirmation reported; empty when it accepted the score or when there
    // was no confirmation.
    std::vector<std::string> messages;
};

class Entry : public ::testing::TestWithParam<EntryCase> {};

// The confirmed score is checked in both the question list and the student's first cell, so the
// two are kept in step.
TEST_P(Entry, BuildsAndConfirmsTheScore)
{
    const EntryCase& c = GetParam();
    SubjectiveScoringModel model = ModelWith({c.fullMark, "10"}, 1);
    const ConfirmOutcome outcome = Press(model, c.keys);
    EXPECT_EQ(model.EntryText(), c.entryText);
    EXPECT_EQ(model.Questions()[0].score, c.firstScore);
    EXPECT_EQ(model.Students()[0].scores[0], c.firstScore);
    EXPECT_EQ(model.CurrentQuestion(), c.question);
    EXPECT_EQ(outcome.messages, c.messages);
}

// Traced: "1h5h" gives 1.55 because the second 'h' is dropped while the digit 5 is still appended.
// In "7+4", 7 is accepted for question 1 and the next digit starts a fresh entry. An empty full
// mark refuses even 1, with the same message as a score over the full mark.
INSTANTIATE_TEST_SUITE_P(Table, Entry, ::testing::Values(
    EntryCase{"HalfOnEmpty", "10", "h", "0.5", "", 1, {}},
    EntryCase{"OneAndAHalf", "10", "1h", "1.5", "", 1, {}},
    EntryCase{"HalfTakenOnce", "10", "hh", "0.5", "", 1, {}},
    EntryCase{"HalfOnceAfterDigits", "10", "1h5h", "1.55", "", 1, {}},
    EntryCase{"WithinAHalfMark", "2.5", "2h+", "2.5", "2.5", 2, {}},
    EntryCase{"OverTheFullMark", "2.5", "3+", "", "", 1, {"所给分值不能大于题目满分"}},
    EntryCase{"EqualToTheFullMark", "10", "10+", "10", "10", 2, {}},
    EntryCase{"NextKeyAfterAccepting", "10", "7+4", "4", "7", 2, {}},
    EntryCase{"ImportedWithoutFullMark", "", "1+", "", "", 1, {"所给分值不能大于题目满分"}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(SheetCompletion, WritesTheTotalEmptiesTheSheetAndTakesTheNextStudent)
{
    // With full marks 5, 5 and 10 and two students, "3+4h+" confirms 3 and 4.5. Each accepted
    // score is appended to the running text with a trailing " + ".
    SubjectiveScoringModel model = ModelWith({"5", "5", "10"}, 2);
    Press(model, "3+4h+");
    EXPECT_EQ(model.RunningText(), "3 + 4.5 + ");
    EXPECT_EQ(model.CurrentQuestion(), 3);

    // The third confirmation completes the sheet: 3 + 4.5 + 2 = 9.5 is written as the total, the
    // per-sheet state is emptied and the next row becomes current.
    ConfirmOutcome outcome = Press(model, "2+");
    EXPECT_EQ(outcome.result, ConfirmResult::SheetCompleted);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(model.Students()[0].essayTotal, "9.5");
    EXPECT_EQ(model.Students()[0].scores, (std::vector<std::string>{"3", "4.5", "2"}));
    EXPECT_EQ(model.RunningText(), "");
    for (const SubjectiveQuestion& question : model.Questions())
        EXPECT_EQ(question.score, "");
    EXPECT_EQ(model.EntryText(), "本张阅卷完毕");
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(model.CurrentQuestion(), 1);
    EXPECT_EQ(model.Counts().scored, 1);
    EXPECT_EQ(model.Counts().unscored, 1);

    // The last student: the end message, and the student stays current for another scoring.
    outcome = Press(model, "1+1+1+");
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"主观题阅卷完毕"});
    EXPECT_EQ(model.CurrentRow(), 1);
    // A whole total is written with one decimal, so 1 + 1 + 1 shows as "3.0", while 9.5 stays as
    // it is.
    EXPECT_EQ(model.Students()[1].essayTotal, "3.0");
    // Scoring the same student again overwrites its total with 0 + 0 + 0.5.
    Press(model, "0+0+h+");
    EXPECT_EQ(model.Students()[1].essayTotal, "0.5");
}

TEST(Reset, AnotherStudentStartsTheSheetAgain)
{
    SubjectiveScoringModel model = ModelWith({"5", "5", "5"}, 2);
    Press(model, "4+3+");
    // A digit is typed but not confirmed, so question 3 is current with "2" pending.
    model.PressDigit(2);

    ASSERT_TRUE(model.ChooseStudent(0)); // the same student keeps the sheet
    EXPECT_EQ(model.CurrentQuestion(), 3);
    EXPECT_EQ(model.Entry(), "2");

    // Choosing another row drops the pending digit and the confirmed question scores. The first
    // student's cells keep the 4 and 3 that were confirmed.
    ASSERT_TRUE(model.ChooseStudent(1));
    EXPECT_EQ(model.CurrentQuestion(), 1);
    EXPECT_EQ(model.Entry(), "");
    EXPECT_EQ(model.EntryText(), "");
    EXPECT_EQ(model.RunningText(), "");
    for (const SubjectiveQuestion& question : model.Questions())
        EXPECT_EQ(question.score, "");

    Press(model, "1+1+1+");
    EXPECT_EQ(model.Students()[1].essayTotal, "3.0");
    EXPECT_EQ(model.Students()[0].essayTotal, ""); // its two scores stay in its cells, without a total
    EXPECT_EQ(model.Students()[0].scores, (std::vector<std::string>{"4", "3", ""}));

    // Index 2 is past the end of two students, and -1 is below zero; both are refused and the
    // current row stays 1.
    EXPECT_FALSE(model.ChooseStudent(2));
    EXPECT_FALSE(model.ChooseStudent(-1));
    EXPECT_EQ(model.CurrentRow(), 1);
}

TEST(Reset, ASetupStartsTheSheetAgainAndReplacesTheQuestionCells)
{
    SubjectiveScoringModel model = ModelWith({"5", "5"}, 2);
    // The first student is completed with 1 + 1 = 2.0. The second student then has 4 confirmed for
    // question 1 when the setup is cleared.
    Press(model, "1+1+");
    Press(model, "4+");
    ASSERT_EQ(model.CurrentQuestion(), 2);

    model.ClearQuestions();
    EXPECT_EQ(model.QuestionCount(), 0);
    EXPECT_EQ(model.Students()[0].essayTotal, "2.0"); // totals stay
    EXPECT_TRUE(model.Students()[1].scores.empty());
    // The fourth field given to AddQuestion is not kept as the question's score. Each student gets
    // one empty cell for the new question.
    model.AddQuestion({"7", "作文", "20", "leftover"});
    EXPECT_EQ(model.CurrentQuestion(), 1);
    EXPECT_EQ(model.Questions()[0].score, "");
    EXPECT_EQ(model.Students()[1].scores, std::vector<std::string>{""});

    // The full mark is now 20, so 15 is accepted and completes the one-question sheet with the
    // total "15.0".
    Press(model, "15+");
    EXPECT_EQ(model.Students()[1].essayTotal, "15.0");
}

// The same questions set up again keep every total, and the saved scores that made a total come back; a
// total the saved line does not hold is the teacher's of this session and stays alone.
TEST(Reset, TheSameQuestionsSetUpAgainTakeBackTheSavedScoresOfEachTotal)
{
    SubjectiveScoringModel model = ModelWith({"5", "5"}, 2);
    Press(model, "3+4+");
    Press(model, "1+1+");
    SavedEssayResults saved;
    saved.questionTitles = model.QuestionTitles();
    // 1001 totals 7.0 here from 3 and 4, which matches its saved line, so those scores come back.
    // 1002 totals 2.0 here but 9.0 in the saved line, so its cells stay empty.
    saved.students = {{"1001", "学生", "1", "80", "7.0", {"3", "4"}}, {"1002", "学生", "1", "80", "9.0", {"4", "5"}}};
    saved.teacherFields.resize(2);

    model.ClearQuestions();
    model.AddQuestion({"1", "", "5", {}});
    model.AddQuestion({"2", "", "5", {}});
    model.TakeSavedScores(saved);
    EXPECT_EQ(model.Students()[0].scores, (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(model.Students()[1].essayTotal, "2.0");
    EXPECT_EQ(model.Students()[1].scores, (std::vector<std::string>{"", ""}));
}

// Every observable part of the model, to see that a guarded key changed nothing.
std::string State(const SubjectiveScoringModel& m)
{
    // Fields are joined with '|' and scores with ','. An empty score therefore still adds a
    // separator, and a cell that appears or disappears changes the string.
    std::string state = m.Entry() + "|" + m.EntryText() + "|" + m.RunningText() + "|" +
                        std::to_string(m.CurrentQuestion()) + "|" + std::to_string(m.CurrentRow());
    for (const SubjectiveQuestion& q : m.Questions())
        state += "|" + q.score;
    for (const EssayStudent& s : m.Students()) {
        state += "|" + s.essayTotal;
        for (const std::string& score : s.scores)
            state += "," + score;
    }
    return state;
}

TEST(Guards, TheKeypadDoesNothingWithoutQuestionsStudentScoreOrPicture)
{
    struct Case {
        const char* name;
        SubjectiveScoringModel model;
        const char* keys;
    };
    // Built on its own so the picture can be hidden before it is copied into the case table.
    SubjectiveScoringModel hidden = ModelWith({"5"}, 1);
    hidden.SetPictureShown(false);
    Case cases[] = {
        {"NoQuestions", ModelWith({}, 2), "1h+"},
        {"NoStudents", ModelWith({"5"}, 0), "1h+"},
        {"NothingTyped", ModelWith({"5", "5"}, 1), "+"},
        {"PictureNotShown", hidden, "1h+"},
    };
    // Both checks are needed. The result shows that the confirmation was ignored, and the state
    // comparison shows that the digits and half point before it left nothing behind.
    for (Case& c : cases) {
        const std::string before = State(c.model);
        EXPECT_EQ(Press(c.model, c.keys).result, ConfirmResult::Ignored) << c.name;
        EXPECT_EQ(State(c.model), before) << c.name;
    }
}

// A student counts as scored when its essay total is non-empty: "8.0" for the first, empty for the
// other two.
TEST(Counts, StudentsWithAndWithoutATotal)
{
    SubjectiveScoringModel model;
    EXPECT_EQ(model.Counts().students, 0);
    model.AppendStudents({{"1", "", "", "", "8.0", {}}, {"2", "", "", "", "", {}}, {"3", "", "", "", "", {}}});
    const ScoringCounts counts = model.Counts();
    EXPECT_EQ(counts.students, 3);
    EXPECT_EQ(counts.scored, 1);
    EXPECT_EQ(counts.unscored, 2);
}

TEST(FetchedStudents, TakeThePlaceOfThePreviousFetchAfterTheOwnStudents)
{
    // The two own students come from ModelWith and the two fetched ones follow them. Each fetched
    // row gets one score cell per question.
    SubjectiveScoringModel model = ModelWith({"5"}, 2);
    model.ReplaceFetchedStudents({{"2001", "甲", "3", "70", {}, {}}, {"2002", "乙", "3", "60", {}, {}}});
    ASSERT_EQ(model.Students().size(), 4u);
    EXPECT_EQ(model.Students()[2].name, "甲");
    EXPECT_EQ(model.Students()[2].scores.size(), 1u);

    // 2002 is scored here; the next fetch drops 2001, keeps 2002 with its score and adds 2003.
    ASSERT_TRUE(model.ChooseStudent(3));
    Press(model, "4+");
    // Rows are matched by exam number. 2002 keeps its total and score but takes the new objective
    // total 65, 2001 was never scored and is dropped, and 2003 is added at the end.
    model.ReplaceFetchedStudents({{"2002", "乙", "3", "65", {}, {}}, {"2003", "丙", "4", "50", {}, {}}});
    ASSERT_EQ(model.Students().size(), 4u);
    EXPECT_EQ(model.Students()[0].examNumber, "1001");
    EXPECT_EQ(model.Students()[1].examNumber, "1002");
    EXPECT_EQ(model.Students()[2].objectiveTotal, "65");
    EXPECT_EQ(model.Students()[2].essayTotal, "4.0");
    EXPECT_EQ(model.Students()[2].scores, std::vector<std::string>{"4"});
    EXPECT_EQ(model.Students()[3].essayTotal, "");

    // A fetch without 2002 drops the unscored 2003; 2002, scored here, stays listed.
    model.ReplaceFetchedStudents({});
    ASSERT_EQ(model.Students().size(), 3u);
    EXPECT_EQ(model.Students()[2].essayTotal, "4.0");
}

// 忽略考号 sheets all read "XXXX": each keeps its own scores by what its row holds, and two rows holding
// the same give their scores to neither but stay listed.
TEST(FetchedStudents, WithoutANumberKeepTheirScoresOnlyWhereTheRowTellsThemApart)
{
    // There are no own students, so the fetched rows make up the whole list. "1+" scores the first
    // one (6.0) and moves on, and "2+" scores the second (8.0).
    SubjectiveScoringModel model = ModelWith({"5"}, 0);
    const std::vector<EssayStudent> fetched = {{"XXXX", "", "", "6.0", {}, {}}, {"XXXX", "", "", "8.0", {}, {}}};
    model.ReplaceFetchedStudents(fetched);
    Press(model, "1+2+");
    // In swapped order the scores follow the rows by what they hold: the row with 8.0, now first,
    // takes back 2.
    model.ReplaceFetchedStudents({fetched[1], fetched[0]});
    ASSERT_EQ(model.Students().size(), 2u);
    EXPECT_EQ(model.Students()[0].scores, std::vector<std::string>{"2"});
    EXPECT_EQ(model.Students()[1].scores, std::vector<std::string>{"1"});

    // Two identical rows cannot be told apart, so both come in empty. The two rows scored earlier
    // are kept after them, which gives four.
    model.ReplaceFetchedStudents({fetched[0], fetched[0]});
    ASSERT_EQ(model.Students().size(), 4u);
    EXPECT_EQ(model.Students()[0].scores, std::vector<std::string>{""});
    EXPECT_EQ(model.Students()[1].scores, std::vector<std::string>{""});
    EXPECT_EQ(model.Students()[2].scores, std::vector<std::string>{"2"});
    EXPECT_EQ(model.Students()[3].scores, std::vector<std::string>{"1"});
}

TEST(FetchedStudents, ReplacingTheCurrentStudentStartsTheSheetAgain)
{
    // The fetched student at index 1 is current when it is replaced by 2009. Its confirmed score
    // for question 1 is dropped, and question 1 becomes current again.
    SubjectiveScoringModel model = ModelWith({"5", "5"}, 1);
    model.ReplaceFetchedStudents({{"2001", "甲", "3", "70", {}, {}}});
    ASSERT_TRUE(model.ChooseStudent(1));
    Press(model, "3+");
    EXPECT_EQ(model.CurrentQuestion(), 2);
    model.ReplaceFetchedStudents({{"2009", "丁", "3", "70", {}, {}}});
    EXPECT_EQ(model.CurrentQuestion(), 1);
    EXPECT_EQ(model.RunningText(), "");
}

} // namespace
