// The largest list each writer of result.csv and interrupt.bak can produce, written by the writer itself
// and read back by every reader of the file: the grading windows that list the saved rows, the
// correction, report and essay windows, the collaboration server and the resume; and the largest
// result_zgt.csv, read back by the essay window.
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

// The grading list at its cap, every cell as long as the grading step makes it.
ResultTable LargestList(const CQMKApp& app)
{
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(app));
    for (int row = 1; row <= kRows; ++row) {
        table.insertTopRow();
        table.setCell(0, ResultTable::kSequence, std::to_string(row));
        table.setCell(0, ResultTable::kExamNumber, ExamNumber(row));
        table.setCell(0, ResultTable::kName, kLongestName);
        table.setCell(0, ResultTable::kClass, kLongestClass);
        table.setCell(0, ResultTable::kScore, kLongestTotal);
        for (int column = ResultTable::kFirstQuestion; column < table.columnCount(); ++column)
            table.setCell(0, column, kLongestCell);
    }
    return table;
}

// What every reader of result.csv makes of the grade's file: the rows, question columns and the last
// row's exam number and last answer cell as each has them, or why it refused the file.
struct ReadBack {
    int rows = 0;
    int questions = 0;
    std::string lastExamNumber{};
    std::string lastAnswer{};
    std::string failure;

    bool operator==(const ReadBack&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadBack& read)
{
    return out << read.rows << " rows, " << read.questions << " questions, last " << read.lastExamNumber << " "
               << read.lastAnswer << " " << read.failure;
}

ReadBack CorrectionWindow()
{
    const qmk::CorrectionListLoad load = qmk::LoadCorrectionList(kGrade, false);
    const int last = load.list.rowCount() - 1;
    const int questions = load.list.questionColumnCount();
    return {load.list.rowCount(), questions, load.list.cell(last, qmk::CorrectionList::kExamNumber),
            load.list.cell(last, qmk::CorrectionList::kFirstQuestion + questions - 1), load.failure.value_or("")};
}

ReadBack ReportWindow()
{
    const qmk::FileRead<qmk::ResultFileContent> file = qmk::ReadGradeResultFile(kGrade);
    if (!file.content)
        return {.failure = file.failure};
    qmk::ResultListing listing;
    listing.show(*file.content);
    const qmk::ReportInput input =
        qmk::ReportInputOf(kGrade, "数学", 0, CalendarDate{2024, 3, 8}, listing.columns(), listing.rows(), {});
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
            last[ResultTable::kExamNumber], last.back(), {}};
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
    return {static_cast<int>(read.content->rows.size()), read.content->questionColumnCount(),
            read.content->rows.back().examNumber(), read.content->rows.back().answerCell(kQuestions), {}};
}

// Every window reads the whole list back; the collaboration server takes the file as far as one message
// can carry it and says so past that.
void ExpectEveryReaderTakesTheLargestList(const CQMKApp& exam, const std::string& lastExamNumber)
{
    const ReadBack whole{kRows, kQuestions, lastExamNumber, kLongestCell, {}};
    EXPECT_EQ(GradingWindow(exam), whole);
    EXPECT_EQ(CorrectionWindow(), whole);
    EXPECT_EQ(ReportWindow(), whole);
    EXPECT_EQ(EssayWindow(), (ReadBack{kRows, 0, lastExamNumber, {}, {}}));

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

    ExpectEveryReaderTakesTheLargestList(app, ExamNumber(1));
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
