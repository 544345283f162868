// The largest list each writer of result.csv and interrupt.bak can produce, written by the writer itself
// and read back by every reader of the file: the grading windows that list the saved rows, the
// correction, report and essay windows, the collaboration server and the resume; the largest the
// writers make of a file they read, a teacher's longest notes kept beside rows graded or scored again;
// and the largest result_zgt.csv, read back by the essay window.
#include "BackupFile.h"
#include "BackupRestore.h"
#include "CNumbers.h"
#include "CalendarDate.h"
#include "CollabCodec.h"
#include "CorrectionFiles.h"
#include "EssayStudentRows.h"
#include "GradeResultFiles.h"
#include "GradingResultsSave.h"
#include "MarkScoring.h"
#include "QMKApp.h"
#include "ReportInput.h"
#include "ResultFileLimits.h"
#include "ResultListing.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "SavedExamResults.h"
#include "ScopedWorkDir.h"
#include "ServerSteps.h"
#include "Settings.h"
#include "SubjectiveQuestionRules.h"
#include "SubjectiveResultFile.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

const std::string kGrade = "初一";
const std::filesystem::path kResultFile = "data/初一/result.csv";
constexpr int kRows = qmk::kMaxResultRows;
constexpr int kQuestions = qmk::kMaxResultQuestions;
// The longest cells the writers' sources give: a roster's exam number, name and class, a total of the
// largest single-precision score, and a wrong answer of every option.
const std::string kLongestName(qmk::kMaxNameBytes, 'N');
const std::string kLongestClass(qmk::kMaxClassBytes, 'C');
const std::string kLongestCell = "【ABCDEFGH】";
const std::string kLongestTotal = qmk::FormatFixed(-std::numeric_limits<float>::max(), 1);

std::string ExamNumber(int row)
{
    return std::to_string(100000000000000 + row);  // 15 digits
}

// A key of every slot, each naming a question again with the longest item number there is.
void SetLargestKey(CQMKApp& app)
{
    for (int slot = 1; slot <= kQuestions; ++slot) {
        app.m_nItemNo[slot] = std::numeric_limits<int>::min();
        app.m_strQuestionType[slot] = "多选";
        app.m_strAnswer[slot] = "ABCDEFGH";
        app.m_fScore[slot] = -std::numeric_limits<float>::max();
        app.m_strJudgeMode[slot] = "允许漏选";
        app.m_fPartialScore[slot] = -std::numeric_limits<float>::max();
    }
    app.m_nQuestionCount = kQuestions;
    app.m_strGrade = kGrade;
    app.m_strSubject = "数学";
}

// The sheet of student `row` graded on top of the list, every cell as long as the grading step makes it,
// replacing the rows that stood for the `replaced` saved lines.
void GradeLongestRow(ResultTable& table, int row, std::vector<SavedResultRow> replaced = {})
{
    table.insertTopRow(std::move(replaced));
    table.setCell(0, ResultTable::kSequence, std::to_string(row));
    table.setCell(0, ResultTable::kExamNumber, ExamNumber(row));
    table.setCell(0, ResultTable::kName, kLongestName);
    table.setCell(0, ResultTable::kClass, kLongestClass);
    table.setCell(0, ResultTable::kScore, kLongestTotal);
    for (int column = ResultTable::kFirstQuestion; column < table.columnCount(); ++column)
        table.setCell(0, column, kLongestCell);
}

// `rows` rows of the grading list on top of `table`.
void GradeLongestRows(ResultTable& table, int rows = kRows)
{
    for (int row = 1; row <= rows; ++row)
        GradeLongestRow(table, row);
}

// The grading list at its cap, or of `rows` rows as long.
ResultTable LargestList(const CQMKApp& app, int rows = kRows)
{
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(app));
    GradeLongestRows(table, rows);
    return table;
}

// What every reader of result.csv makes of the grade's file: the rows, question columns and the last
// row's exam number, last answer cell and cells in a teacher's columns as each has them, or why it
// refused the file.
struct ReadBack {
    int rows = 0;
    int questions = 0;
    std::string lastExamNumber{};
    std::string lastAnswer{};
    std::string failure;
    std::vector<std::string> lastAdded{};  // for the readers that keep them

    bool operator==(const ReadBack&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadBack& read)
{
    out << read.rows << " rows, " << read.questions << " questions, last " << read.lastExamNumber << " "
        << read.lastAnswer << " " << read.failure;
    for (const std::string& added : read.lastAdded)
        out << ", " << added.size() << " bytes: " << added.substr(0, 20);
    return out;
}

// The cells of a row under the titles of a teacher's columns, from column `first` on.
std::vector<std::string> AddedCells(const std::vector<std::string>& titles, const std::function<std::string(int)>& cell,
                                    int first)
{
    std::vector<std::string> added;
    for (int column = first; column < static_cast<int>(titles.size()); ++column) {
        if (!titles[static_cast<std::size_t>(column)].empty())
            added.push_back(cell(column));
    }
    return added;
}

ReadBack CorrectionWindow()
{
    const qmk::CorrectionListLoad load = qmk::LoadCorrectionList(kGrade, false);
    const int last = load.list.rowCount() - 1;
    const int questions = load.list.questionColumnCount();
    std::vector<std::string> titles;
    for (int column = 0; column < load.list.columnCount(); ++column)
        titles.push_back(load.list.title(column));
    return {load.list.rowCount(), questions, load.list.cell(last, qmk::CorrectionList::kExamNumber),
            load.list.cell(last, qmk::CorrectionList::kFirstQuestion + questions - 1), load.failure.value_or(""),
            AddedCells(titles, [&](int column) { return load.list.cell(last, column); },
                       qmk::CorrectionList::kFirstQuestion + questions)};
}

ReadBack ReportWindow()
{
    const qmk::FileRead<qmk::ResultFileContent> file = qmk::ReadGradeResultFile(kGrade);
    if (!file.content)
        return {.failure = file.failure};
    qmk::ResultListing listing;
    listing.show(*file.content);
    const qmk::ReportInput input =
        qmk::ReportInputOf(kGrade, "数学", qmk::ClassFilter(), CalendarDate{2024, 3, 8}, listing.columns(), listing.rows(), {});
    const qmk::ReportRow& last = input.listing.rows.back();
    const auto questions = static_cast<int>(input.listing.questionTitles.size());
    return {static_cast<int>(input.listing.rows.size()), questions, last.examNumber, last.answerCell(questions), {}};
}

// The grading windows list the saved rows of the exam they open on.
ReadBack GradingWindow(const CQMKApp& exam)
{
    const qmk::SavedExamResults saved = qmk::ReadSavedExamResults(exam);
    if (saved.kind != qmk::SavedExamResults::Kind::ThisExam)
        return {.failure = saved.about};
    const std::vector<std::string>& last = saved.rows.back().cells;
    return {static_cast<int>(saved.rows.size()), static_cast<int>(last.size()) - ResultTable::kFirstQuestion,
            last[ResultTable::kExamNumber], last.back(), {}, saved.rows.back().added};
}

ReadBack EssayWindow()
{
    const qmk::EssayStudentLoad load = qmk::ReadEssayStudents(kGrade);
    if (!load.failure.empty())
        return {.failure = load.failure};
    return {static_cast<int>(load.students.size()), 0, load.students.back().examNumber, {}, {}};
}

// The server sends the file whole in one message, whose six-digit length states at most 999,999 bytes; the
// client reads what it was sent with the reader of result.csv.
ReadBack CollaborationServer(const std::filesystem::path& file)
{
    const qmk::ServerStep step = qmk::ResultStep(file);
    if (!step.reply)
        return {.failure = step.logLine.value_or("")};
    const qmk::ResultFileRead read = qmk::ParseResultFile(step.reply->substr(qmk::kResultReplyHeader));
    if (!read.content)
        return {.failure = read.refusal};
    const qmk::ResultFileLine& last = read.content->rows.back();
    return {static_cast<int>(read.content->rows.size()), read.content->questionColumnCount(), last.examNumber(),
            last.answerCell(kQuestions), {},
            AddedCells(read.content->title.fields, [&](int column) { return last.field(column); },
                       qmk::ResultFileLine::kFirstQuestion + kQuestions)};
}

// Every window reads the list back as `whole`; those that keep no teacher's columns, but them.
void ExpectEveryWindowTakes(const CQMKApp& exam, const ReadBack& whole)
{
    EXPECT_EQ(GradingWindow(exam), whole);
    EXPECT_EQ(CorrectionWindow(), whole);
    EXPECT_EQ(ReportWindow(), (ReadBack{whole.rows, whole.questions, whole.lastExamNumber, whole.lastAnswer, {}}));
    EXPECT_EQ(EssayWindow(), (ReadBack{whole.rows, 0, whole.lastExamNumber, {}, {}}));
}

// Every window reads the whole list back, and those that keep a teacher's columns the last row's cells
// in them; the collaboration server takes the file as far as one message can carry it and says so past
// that.
void ExpectEveryReaderTakesTheLargestList(const CQMKApp& exam, const std::string& lastExamNumber,
                                          const std::vector<std::string>& lastAdded = {})
{
    ExpectEveryWindowTakes(exam, {kRows, kQuestions, lastExamNumber, kLongestCell, {}, lastAdded});

    const std::string bytes = qmk::ReadFileBytes(kResultFile).value();
    EXPECT_EQ(CollaborationServer(kResultFile).failure,
              "结果文件【data/初一/result.csv】有" + std::to_string(bytes.size())
                  + "字节，超过可发送的999999字节，未发送");
    std::string fitting = bytes.substr(0, bytes.rfind("\r\n", qmk::kMaxResultPayload - 2) + 2);
    ASSERT_TRUE(qmk::WriteFileAtomically("fitting.csv", fitting));
    const ReadBack sent = CollaborationServer("fitting.csv");
    EXPECT_EQ(sent.failure, "");
    EXPECT_EQ(sent.questions, kQuestions);
    EXPECT_EQ(sent.lastAnswer, kLongestCell);
}

// The save of the grading windows: the saved rows matched with the list, each teacher's cell given to
// the row that stands for its saved row, the saved rows nothing stands for kept below, and the files
// written.
SaveOutcome SaveAsTheGradingWindowDoes(ResultTable& table, const CQMKApp& exam)
{
    const CalendarDate date{2024, 3, 8};
    GradingSavePlan plan = PlanGradingSave(table, exam, date);
    plan.giveAddedColumns(table);
    table.appendSavedRows(std::move(plan.rows.kept));
    return SaveGradingResults(table, exam, date, plan.targets);
}

// The grading window lists the saved rows of `rows` students, every student is graded again with the
// longest cells, each sheet's row replacing its student's (本答题卡正确，覆盖之前), and the list is saved.
void GradeEveryStudentAgain(const CQMKApp& exam, int rows = kRows)
{
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(exam));
    table.appendSavedRows(qmk::ReadSavedExamResults(exam).rows);
    ASSERT_EQ(table.rowCount(), rows);
    // Listed as saved, the first student's row at the bottom.
    for (int row = 1; row <= rows; ++row)
        GradeLongestRow(table, row, table.removeReplacedRow(table.rowCount() - 1));
    ASSERT_TRUE(SaveAsTheGradingWindowDoes(table, exam).saved);
}

// The correction window scores every row again, each answer as long as a cell can be, and saves.
void ScoreEveryRowAgain()
{
    qmk::CorrectionListLoad load = qmk::LoadCorrectionList(kGrade, false);
    ASSERT_FALSE(load.failure) << *load.failure;
    const qmk::RowScore rescored{kLongestTotal, std::vector<std::string>(kQuestions, kLongestCell)};
    for (int row = 0; row < load.list.rowCount(); ++row)
        load.list.placeScore(row, rescored);
    ASSERT_FALSE(qmk::SaveCorrectionList(load.list, kGrade));
}

std::string Repeated(std::string_view unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// A teacher's note of `unit` again and again, the longest the readers take at the end of `row` under
// `title`: found by halving.
std::string LongestNoteTaken(const std::string& title, const std::string& row, std::string_view unit)
{
    const auto taken = [&](int units) {
        return qmk::ParseResultFile(qmk::JoinGbkLines({title, row + Repeated(unit, units) + ","})).content.has_value();
    };
    int taking = 0;
    int refusing = 1 << 16;
    while (refusing - taking > 1) {
        const int units = (taking + refusing) / 2;
        (taken(units) ? taking : refusing) = units;
    }
    return Repeated(unit, taking);
}

// result.csv as a teacher left it: every student of the largest list (or of its first `rows`) with a
// roster's longest name and class and a total and answers of one letter, and a column 备注 added after
// the questions by another program, which wrote each note's quotes as they are: the longest such note
// the readers take beside the student's cells. The note.
std::string SaveShortAnswersWithLongestNotes(const CQMKApp& exam, int rows = kRows)
{
    ResultTable table = LargestList(exam, rows);
    for (int row = 0; row < table.rowCount(); ++row) {
        table.setCell(row, ResultTable::kScore, "0");
        for (int column = ResultTable::kFirstQuestion; column < table.columnCount(); ++column)
            table.setCell(row, column, "A");
    }
    EXPECT_TRUE(SaveGradingResults(table, exam, CalendarDate{2024, 3, 8}).saved);
    std::vector<std::string> lines = qmk::ReadGbkLines(kResultFile).value();
    lines[0] += "备注,";
    // The program writes the field quoted, every quote doubled: a third longer than it was read.
    const std::string note = LongestNoteTaken(lines[0], lines[1], "x\"y");
    for (std::size_t line = 1; line < lines.size(); ++line)
        lines[line] += note + ",";
    EXPECT_TRUE(qmk::WriteFileAtomically(kResultFile, qmk::JoinGbkLines(lines)));
    return note;
}

class ResultRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories("data/" + kGrade);
        SetLargestKey(app);
    }

    ScopedWorkDir dir;
    CQMKApp app;
};

} // namespace

TEST_F(ResultRoundTrip, TheGradingWindowsSaveOfTheLargestListIsReadBackByEveryReader)
{
    const SaveOutcome save = SaveGradingResults(LargestList(app), app, CalendarDate{2024, 3, 8});
    ASSERT_TRUE(save.saved);
    ExpectEveryReaderTakesTheLargestList(app, ExamNumber(1));  // the oldest row is the bottom one
}

// The resume gives the list back as it was, and its own save is read back too.
TEST_F(ResultRoundTrip, TheLargestBackupIsResumedWhole)
{
    const ResultTable written = LargestList(app);
    ASSERT_FALSE(WriteBackup(app, written));
    qmk::WriteIniString(qmk::settings::kFile, qmk::settings::LastGrade.section, qmk::settings::LastGrade.key, kGrade);
    CQMKApp resumed;
    ResultTable table;
    const BackupRestore::Result result = BackupRestore::Restore(BackupFilePath(), resumed, table, [] { return true; });
    EXPECT_EQ(result.message, qmk::RosterReadError(kGrade));  // no roster here; all else is restored
    EXPECT_EQ(resumed.m_nQuestionCount, kQuestions);
    EXPECT_EQ(resumed.m_strAnswer[kQuestions], "ABCDEFGH");
    ASSERT_EQ(table.rowCount(), kRows);
    EXPECT_EQ(table.titles(), written.titles());
    for (const int row : {0, kRows - 1})
        for (int column = 0; column < table.columnCount(); ++column)
            EXPECT_EQ(table.cell(row, column), written.cell(kRows - 1 - row, column));

    ASSERT_TRUE(SaveGradingResults(table, resumed, CalendarDate{2024, 3, 8}).saved);
    ExpectEveryReaderTakesTheLargestList(resumed, ExamNumber(kRows));  // the resume turned the rows over
}

// The correction window writes back what it read, the columns a teacher added included, with every
// answer it scores again as long as a cell can be.
TEST_F(ResultRoundTrip, TheCorrectionWindowsSaveOfTheLargestListIsReadBackByEveryReader)
{
    ASSERT_TRUE(SaveGradingResults(LargestList(app), app, CalendarDate{2024, 3, 8}).saved);
    std::vector<std::string> lines = qmk::ReadGbkLines(kResultFile).value();
    lines[0] += "主观题,总成绩,排名,";
    for (std::size_t line = 1; line < lines.size(); ++line)
        lines[line] += "60.5,-3.4e38," + std::to_string(line) + ",";
    ASSERT_TRUE(qmk::WriteFileAtomically(kResultFile, qmk::JoinGbkLines(lines)));

    qmk::CorrectionListLoad load = qmk::LoadCorrectionList(kGrade, false);
    ASSERT_FALSE(load.failure) << *load.failure;
    const qmk::RowScore rescored{kLongestTotal, std::vector<std::string>(kQuestions + 3, kLongestCell)};
    for (int row = 0; row < load.list.rowCount(); ++row)
        load.list.placeScore(row, rescored);
    ASSERT_FALSE(qmk::SaveCorrectionList(load.list, kGrade));
    EXPECT_EQ(qmk::ReadGbkLines(kResultFile).value(), lines);

    ExpectEveryReaderTakesTheLargestList(app, ExamNumber(1), {"60.5", "-3.4e38", std::to_string(kRows)});
}

// Every student has the longest note the readers take beside answers of one letter, and is graded
// again: each new row takes its student's note, and every line is as long as the program's longest row
// and the note as the program writes it. The file is read back by every reader.
TEST_F(ResultRoundTrip, StudentsGradedAgainKeepTheLongestNotesAndTheFileIsReadBack)
{
    const std::string note = SaveShortAnswersWithLongestNotes(app);
    GradeEveryStudentAgain(app);
    ExpectEveryReaderTakesTheLargestList(app, ExamNumber(1), {note});
}

// The correction window scores every row of such a file again and writes back the longest names,
// classes and notes as it read them.
TEST_F(ResultRoundTrip, RowsScoredAgainByTheCorrectionWindowKeepTheLongestNotesAndAreReadBack)
{
    constexpr int kListed = 3;
    const std::string note = SaveShortAnswersWithLongestNotes(app, kListed);
    ScoreEveryRowAgain();
    const ReadBack whole{kListed, kQuestions, ExamNumber(1), kLongestCell, {}, {note}};
    ExpectEveryWindowTakes(app, whole);
    EXPECT_EQ(CollaborationServer(kResultFile), whole);
}

// A spreadsheet saved a list again without the empty column after the last comma, and the teacher
// added columns up to the most a list keeps. The program's saves end every line with a comma again,
// and what they write is read back: the grading window's with every student graded again, and the
// correction window's.
TEST_F(ResultRoundTrip, TheMostColumnsSavedWithoutTheLastCommaAreReadBackAfterEverySave)
{
    constexpr int kListed = 3;
    constexpr int kAdded = qmk::kMaxResultColumns - qmk::ResultFileLine::kFirstQuestion - kQuestions;
    std::vector<std::string> added;
    for (int column = 1; column <= kAdded; ++column)
        added.push_back(std::to_string(column));
    const std::function<void()> saves[] = {[&] { GradeEveryStudentAgain(app, kListed); }, ScoreEveryRowAgain};
    for (const std::function<void()>& saveAgain : saves) {
        ASSERT_TRUE(SaveGradingResults(LargestList(app, kListed), app, CalendarDate{2024, 3, 8}).saved);
        std::vector<std::string> lines = qmk::ReadGbkLines(kResultFile).value();
        for (std::size_t line = 0; line < lines.size(); ++line) {
            lines[line].pop_back();  // the last comma
            for (const std::string& cell : added)
                lines[line] += (line == 0 ? ",附加" : ",") + cell;
        }
        ASSERT_TRUE(qmk::WriteFileAtomically(kResultFile, qmk::JoinGbkLines(lines)));
        ASSERT_EQ(GradingWindow(app).lastAdded, added);

        saveAgain();
        const ReadBack whole{kListed, kQuestions, ExamNumber(1), kLongestCell, {}, added};
        ExpectEveryWindowTakes(app, whole);
        EXPECT_EQ(CollaborationServer(kResultFile), whole);
    }
}

// The essay window's largest file: every student of the largest list and as many fetched from a server,
// the questions of the largest setup with the longest aliases, each scored with the longest full mark.
// The window set up the same way again takes every score back, and a save without the fetched
// students keeps theirs.
TEST_F(ResultRoundTrip, TheLargestEssayResultFileIsTakenBackWhole)
{
    std::vector<qmk::EssayStudent> own;
    std::vector<qmk::EssayStudent> fetched;
    for (int row = 1; row <= kRows; ++row) {
        own.push_back({ExamNumber(row), kLongestName, kLongestClass, kLongestTotal, {}, {}});
        fetched.push_back({ExamNumber(kRows + row), kLongestName, kLongestClass, kLongestTotal, {}, {}});
    }
    std::string alias;
    while (alias.size() < 3 * qmk::kAliasMaxGbkBytes / 2)
        alias += "题";  // two GBK bytes each
    auto setUp = [&](qmk::SubjectiveScoringModel& model, bool withFetched) {
        model.AppendStudents(own);
        if (withFetched)
            model.ReplaceFetchedStudents(fetched);
        for (int q = 1; q <= qmk::kMaxSubjectiveQuestions; ++q)
            model.AddQuestion({std::to_string(q), alias, "99.5", {}});
    };
    qmk::SubjectiveScoringModel scored;
    setUp(scored, true);
    for (int row = 0; row < 2 * kRows; ++row) {
        ASSERT_TRUE(scored.ChooseStudent(row));
        for (int q = 1; q <= qmk::kMaxSubjectiveQuestions; ++q) {
            scored.PressDigit(9);
            scored.PressDigit(9);
            scored.PressHalfPoint();
            scored.Confirm();
        }
    }
    ASSERT_EQ(scored.Counts().scored, 2 * kRows);
    ASSERT_EQ(qmk::WriteSubjectiveResultFile(kGrade, scored, CalendarDate{2024, 3, 8}).failure, "");
    const std::string written = qmk::ReadFileBytes("data/初一/result_zgt.csv").value();

    qmk::SubjectiveScoringModel again;
    setUp(again, true);
    EXPECT_EQ(qmk::TakeSavedEssayScores(kGrade, again).taken, 2 * kRows);
    EXPECT_EQ(again.Students(), scored.Students());

    qmk::SubjectiveScoringModel ownOnly;
    setUp(ownOnly, false);
    ASSERT_EQ(qmk::TakeSavedEssayScores(kGrade, ownOnly).taken, kRows);
    const qmk::ResultSave save = qmk::WriteSubjectiveResultFile(kGrade, ownOnly, CalendarDate{2024, 3, 8});
    EXPECT_EQ(save.failure, "");
    EXPECT_FALSE(save.earlierKeptAs);
    EXPECT_EQ(qmk::ReadFileBytes("data/初一/result_zgt.csv"), written);
}
