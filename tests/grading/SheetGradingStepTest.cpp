// The grading step over rendered sheets: rows and scores, number checks per variant, files, backup.
#include "CardCatalog.h"
#include "MarkFile.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "ScopedWorkDir.h"
#include "SheetGradingHost.h"
#include "SheetGradingStep.h"
#include "SheetRenderer.h"
#include "StudentImport.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include <opencv2/imgcodecs.hpp>

namespace {

// The layout both renders every sheet and is set as the app's layout class;
// SheetsThatCannotBeGradedAddNoRow clears that class to reach the no-answer-key outcome.
constexpr const char* kLayout = "card20h";

// Records what the step asks of its window and answers the conflict questions from a script.
class RecordingHost : public SheetGradingHost {
public:
    // The table is held by reference only so writeBackup can note how many rows the list had when
    // the step asked for a backup. The table must outlive the host, which the fixture gets by
    // declaring results before host.
    explicit RecordingHost(const ResultTable& table) : m_table(table) {}

    void log(const std::string& text) override { logText += text; }
    void showMessage(const std::string& text) override { events.push_back("message " + text); }
    void beep() override { events.push_back("beep"); }
    // Recorded as "duplicate <sheet number> at <row> numbered <conflictCode>". In these tests the
    // last part matches the conflicting row's sequence cell, e.g. "duplicate 1234 at 1 numbered 2"
    // for the second of three seeded rows.
    ConflictAnswer askDuplicateCode(const DuplicateCode& conflict, const cv::Mat&) override
    {
        events.push_back("duplicate " + conflict.sheetCode + " at " + std::to_string(conflict.conflictRow)
                         + " numbered " + conflict.conflictCode);
        return nextAnswer();
    }
    // Each unknown-number question takes the next scripted answer, like the duplicate question
    // does, so the order of answers in `answers` must follow the order the step asks in.
    ConflictAnswer askUnknownCode(const std::string& code, const cv::Mat&) override
    {
        events.push_back("unknown " + code);
        return nextAnswer();
    }
    void resultsChanged() override {}
    void rowsRemoved(const std::vector<int>&) override {}
    // The picture is cloned so that later reuse of the step's buffer cannot change what the test
    // compares. The view becomes "analysis 0" for a plain grading and "analysis 1" when
    // showCorrected is set, as the tests observe.
    void showAnalysis(const cv::Mat& picture, AnalysisView view, int) override
    {
        analysis = picture.clone();
        events.push_back("analysis " + std::to_string(static_cast<int>(view)));
    }
    void playSound(const std::string& path) override { events.push_back("sound " + path); }
    void speak(const std::string& text) override { events.push_back("speak " + text); }
    void showCount(int rows) override { events.push_back("count " + std::to_string(rows)); }
    // Only the row count at the moment of each request is kept; BackupFollowsTheRowCount reads
    // these counts to tell which sheets triggered a backup.
    void writeBackup() override { backupRows.push_back(m_table.rowCount()); }
    // Timers are logged by their enum value; the tests expect 0 in the automatic variant and 1 in
    // the timed one.
    void killTimer(CaptureTimer timer) override { events.push_back("kill " + std::to_string(static_cast<int>(timer))); }
    void setTimer(CaptureTimer timer) override { events.push_back("set " + std::to_string(static_cast<int>(timer))); }
    void closeAnalysis() override { events.push_back("close analysis"); }
    void takeReferenceSize(cv::Size size) override { referenceSizes.push_back(size); }
    // "stop, reset" is what the manual variant expects after its single sheet.
    void stopGrading(bool resetStartButton) override { events.push_back(resetStartButton ? "stop, reset" : "stop"); }
    void saveSubjectiveArea(const std::string& code) override { events.push_back("subjective " + code); }

    // The events that start with one of the prefixes, in order.
    std::vector<std::string> only(std::initializer_list<std::string_view> prefixes) const
    {
        std::vector<std::string> kept;
        for (const auto& event : events)
            for (const auto prefix : prefixes)
                if (event.starts_with(prefix)) {
                    kept.push_back(event);
                    break;
                }
        return kept;
    }

    // Answers are consumed front first, one per question. Anything left over means a question the
    // test scripted was never asked, which ACorrectedNumber... checks for the unused overwrite.
    std::deque<ConflictAnswer> answers;
    // Runs before each answer is handed out, letting a test act while the step is waiting on a
    // question, for instance handing it a second sheet.
    std::function<void()> whileAsking;
    std::string logText;
    std::vector<std::string> events;
    std::vector<int> backupRows;
    std::vector<cv::Size> referenceSizes;
    cv::Mat analysis;

private:
    // With no answer left, the unexpected question fails the test and gets a default-constructed
    // answer, so grading still returns instead of hanging.
    ConflictAnswer nextAnswer()
    {
        if (whileAsking)
            whileAsking();
        if (answers.empty()) {
            ADD_FAILURE() << "a conflict question nobody expected";
            return {};
        }
        ConflictAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    const ResultTable& m_table;
};

// An answer that gives the sheet a corrected number; the step then checks that number again as if
// it had been read.
ConflictAnswer Correct(const char* code)
{
    return {ConflictAnswer::Correct, code};
}

// Overwrite and Ignore carry no number; only Correct needs one.
const ConflictAnswer kOverwrite{ConflictAnswer::Overwrite, {}};
const ConflictAnswer kIgnore{ConflictAnswer::Ignore, {}};

class GradingStepTest : public ::testing::Test {
protected:
    // The picture folder is created first because the bmp and mark files are written into it.
    // FileFailuresAreLoggedAndGradingGoesOn removes it to make both writes fail.
    void SetUp() override
    {
        std::filesystem::create_directories("data/初一/bmps");
        app.m_strGrade = "初一";
        app.m_strLayoutClass = kLayout;
        // Every kind of answer once: single choice right, wrong and blank; multiple choice strict and
        // lenient; a slot of no known kind and judge mode, which counts as lenient multiple choice.
        SetSlot(1, "B", "单选", "");
        SetSlot(2, "B", "单选", "");
        SetSlot(3, "B", "单选", "");
        SetSlot(4, "ABD", "多选", "严格判断");
        SetSlot(5, "ABD", "多选", "严格判断");
        SetSlot(6, "ABD", "多选", "允许漏选");
        SetSlot(7, "ABD", "多选", "允许漏选");
        SetSlot(8, "ABD", "", "");
        // Only slots 1 to 8 are graded; TheMarkFileDescribesOnlyItsOwnSheet lowers this to 2 and
        // rebuilds the titles.
        app.m_nQuestionCount = 8;
        AddStudent("1234", "张三", "3");
        AddStudent("5555", "李四", "1");
        // An empty class: a sheet numbered 7777 is asked about as unknown even though the number
        // is on the roster.
        AddStudent("7777", "王五", "");
        // Titles come from the key, so they must be set after the slots. With 8 questions a row
        // has 13 cells: sequence, number, name, class, score and one per question.
        results.setTitles(ResultTable::TitlesForKey(app));
    }

    void SetSlot(int slot, const char* answer, const char* kind, const char* judge)
    {
        // Each slot's item number is its own index, worth 2.0 in full and 1.0 when partly right.
        app.m_nItemNo[slot] = slot;
        app.m_strAnswer[slot] = answer;
        app.m_strQuestionType[slot] = kind;
        app.m_fScore[slot] = 2.0f;
        app.m_strJudgeMode[slot] = judge;
        app.m_fPartialScore[slot] = 1.0f;
    }

    void AddStudent(const char* code, const char* name, const char* className)
    {
        // The pre-increment fills slots from 1, leaving slot 0 unused. studentCount reaches the
        // step through Options, so a student added after an Options call is not counted by those
        // options.
        app.m_aStudent[++studentCount] = {code, name, className};
    }

    // A sheet with the answers that earn 6.0 under the key above: B, C, -, ABD, AB, AB, ABC, AB.
    cv::Mat Sheet(const std::string& code) const
    {
        const auto card = CreateCard(kLayout);
        SheetMarks marks;
        // The number is left-padded with X up to the card's count of code digits, as the photos in
        // GradingSessions.h are.
        marks.examNumber = std::string(card->getcodenum() - code.size(), 'X') + code;
        // Against the key this scores 2 (1: B) + 0 (2: C) + 0 (3: blank) + 2 (4: ABD strict) + 0
        // (5: AB strict) + 1 (6: AB lenient) + 0 (7: ABC has a wrong C) + 1 (8: AB, no kind,
        // lenient) = 6.0.
        marks.answers = {{1, "B"}, {2, "C"}, {4, "ABD"}, {5, "AB"}, {6, "AB"}, {7, "ABC"}, {8, "AB"}};
        // The flat rendering is used as it is, with no desk scene around it, so its size is the
        // sheet's and the saved bmp can be compared pixel for pixel.
        return RenderSheet(*card, marks, RenderOptions{}).image;
    }

    SheetGradingOptions Options(GradingVariant variant) const
    {
        SheetGradingOptions options;
        options.variant = variant;
        options.sensitivity = 50;
        options.thresholdOffset = 50;
        options.studentCount = studentCount;
        options.speak = true;
        return options;
    }

    GradeOutcome Grade(const std::string& code, GradingVariant variant = GradingVariant::ImageFolder)
    {
        // The sheet is rendered again on every call, so no two gradings share a picture buffer.
        return step.GradeSheet(Sheet(code), Options(variant));
    }

    // Rows as if graded earlier, given newest first.
    void SeedRows(std::initializer_list<const char*> codesNewestFirst)
    {
        for (auto code = std::rbegin(codesNewestFirst); code != std::rend(codesNewestFirst); ++code) {
            results.insertTopRow();
            results.setCell(0, ResultTable::kSequence, std::to_string(results.rowCount()));
            results.setCell(0, ResultTable::kExamNumber, *code);
        }
    }

    // Cells are read top row first, the order the expected vectors use.
    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> cells;
        for (int row = 0; row < results.rowCount(); ++row)
            cells.push_back(results.cell(row, column));
        return cells;
    }

    // Members are built in declaration order. host and step bind results and app by reference, so
    // they must stay below them.
    ScopedWorkDir dir;
    CQMKApp app;
    int studentCount = 0;
    ResultTable results;
    RecordingHost host{results};
    SheetGradingStep step{app, results, host};
};

// Splits on the whole `end` sequence. A trailing piece with no terminator is kept with a "<no line
// end>" tag, so a missing line end fails the comparison visibly. Text ending exactly on a
// terminator yields no empty last line, and empty text yields no lines.
std::vector<std::string> Lines(const std::string& text, std::string_view end)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = text.find(end, start);
        if (stop == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, stop - start));
        start = stop + end.size();
    }
    return lines;
}

} // namespace

TEST_F(GradingStepTest, GradesARenderedSheetIntoARowWithFilesSpeechAndLog)
{
    SheetGradingOptions options = Options(GradingVariant::ImageFolder);
    // With cutSubjectiveArea set, the step also asks the host to save the subjective area under
    // the sheet's number, which shows up as the last event.
    options.cutSubjectiveArea = true;
    ASSERT_EQ(step.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);

    ASSERT_EQ(results.rowCount(), 1);
    std::vector<std::string> row;
    for (int column = 0; column < results.columnCount(); ++column)
        row.push_back(results.cell(0, column));
    EXPECT_EQ(row, (std::vector<std::string>{"1", "1234", "张三", "3", "6.0", "B", "【C】", "【漏选】", "ABD", "【AB】",
                                             "(AB)", "【ABC】", "(AB)"}));
    EXPECT_EQ(host.logText, "◆考号：1234；得分：6.0\r\n");
    EXPECT_EQ(host.events, (std::vector<std::string>{"analysis 0", "sound res/wav/success.wav", "speak 张三6.0分",
                                                     "count 1", "subjective 1234"}));
    EXPECT_TRUE(host.backupRows.empty());

    // The blank question's label cell, left of its option A, is outlined in green.
    const auto card = CreateCard(kLayout);
    const cv::Mat sheet = Sheet("1234");
    // w and h are the pixel size of one card grid cell. The label point is two cells left of and
    // one cell above question 3's grid point.
    const double w = static_cast<float>(sheet.cols) / card->getxnum();
    const double h = static_cast<float>(sheet.rows) / card->getynum();
    ASSERT_NE(card->getrord(3), 0);
    const cv::Point label(static_cast<int>((card->getpointx(3) - 2) * w), static_cast<int>((card->getpointy(3) - 1) * h));
    EXPECT_EQ(host.analysis.at<cv::Vec3b>(label), cv::Vec3b(0, 255, 0));

    const cv::Mat picture = cv::imread("data/初一/bmps/1234.bmp", cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.type(), CV_8UC3);
    EXPECT_EQ(picture.size(), sheet.size());
    // A zero largest difference means the saved bmp is exactly the analysis picture, green outline
    // included.
    EXPECT_EQ(cv::norm(picture, host.analysis, cv::NORM_INF), 0.0);

    const auto marks = qmk::ReadFileBytes("data/初一/bmps/1234.qmk");
    ASSERT_TRUE(marks);
    const auto lines = Lines(*marks, "\r\r\n");
    std::vector<std::string> expectedCodes;
    // Mark codes are question * 10 + option; question 1's option B, for instance, gives "12,2".
    // This matches the code-then-option layout that MarkFileTest checks.
    for (int question = 1; question <= 8; ++question)
        for (int option = 1; option <= card->getpointsize(question); ++option)
            expectedCodes.push_back(std::to_string(question * 10 + option) + "," + std::to_string(option));
    ASSERT_EQ(lines.size(), expectedCodes.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with(expectedCodes[i] + ",")) << lines[i];
    EXPECT_TRUE(lines[0].ends_with(",0")) << lines[0];   // 1A: not filled
    EXPECT_TRUE(lines[1].ends_with(",1")) << lines[1];   // 1B: filled
}

TEST_F(GradingStepTest, TheMarkFileDescribesOnlyItsOwnSheet)
{
    ASSERT_EQ(Grade("1234"), GradeOutcome::RowAdded);
    // Only questions 1 and 2 remain, so 5555 scores 2.0 (B right, C wrong). Its mark file lists
    // only those questions' options, with none left over from 1234's eight.
    app.m_nQuestionCount = 2;
    results.setTitles(ResultTable::TitlesForKey(app));
    ASSERT_EQ(Grade("5555"), GradeOutcome::RowAdded);
    const auto card = CreateCard(kLayout);
    const auto marks = qmk::ReadFileBytes("data/初一/bmps/5555.qmk");
    ASSERT_TRUE(marks);
    EXPECT_EQ(Lines(*marks, "\r\r\n").size(),
              static_cast<std::size_t>(card->getpointsize(1) + card->getpointsize(2)));
    EXPECT_EQ(results.cell(0, ResultTable::kScore), "2.0");
}

TEST_F(GradingStepTest, ASheetSeenAgainRightAfterItsGradingIsDroppedOrQuestionedByVariant)
{
    struct Case {
        GradingVariant variant;
        GradeOutcome outcome;
        const char* log;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {GradingVariant::ImageFolder, GradeOutcome::SameAsNewest, "◆考号：1234；与上一张答题卡相同，跳过\r\n", {}},
        {GradingVariant::CameraAutomatic, GradeOutcome::SameAsNewest, "", {}},
        {GradingVariant::CameraManual, GradeOutcome::Ignored, "◆考号：1234；本卡忽略\r\n",
         {"beep", "duplicate 1234 at 0 numbered 1"}},
        {GradingVariant::CameraTimed, GradeOutcome::Ignored, "◆考号：1234；本卡忽略\r\n",
         {"beep", "kill 1", "duplicate 1234 at 0 numbered 1", "set 1"}},
    };
    // Each case gets a cleared table and a new host and step, so nothing from the previous
    // variant's gradings carries over.
    for (const auto& c : cases) {
        results.clearRows();
        RecordingHost caseHost(results);
        SheetGradingStep caseStep(app, results, caseHost);
        SheetGradingOptions options = Options(c.variant);
        options.thresholdOffset = 10;
        ASSERT_EQ(caseStep.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
        caseHost.logText.clear();
        caseHost.events.clear();
        // The manual and timed variants ask about the repeat and are told to ignore it. The folder
        // and automatic variants ask nothing, and this answer goes unused.
        caseHost.answers = {kIgnore};
        EXPECT_EQ(caseStep.GradeSheet(Sheet("1234"), options), c.outcome) << static_cast<int>(c.variant);
        EXPECT_EQ(caseHost.logText, c.log) << static_cast<int>(c.variant);
        EXPECT_EQ(caseHost.only({"beep", "kill", "set", "duplicate", "unknown"}), c.events)
            << static_cast<int>(c.variant);
        EXPECT_EQ(results.rowCount(), 1);
        EXPECT_EQ(results.runRowCount(), 1);
    }
}

// Rows listed from the grade's saved results or a backup are no sheet just seen: a student of theirs
// graded again is asked about, in every variant, and the newer grading replaces the row when told so.
TEST_F(GradingStepTest, AStudentOfAListedRowGradedAgainIsAskedAboutNotDropped)
{
    // Unlike the repeat above, a seeded row is asked about even in the automatic variant, which
    // drops a repeat of its own newest sheet silently.
    for (const GradingVariant variant : {GradingVariant::ImageFolder, GradingVariant::CameraAutomatic}) {
        results.clearRows();
        SeedRows({"1234"});
        RecordingHost caseHost(results);
        caseHost.answers = {kOverwrite};
        SheetGradingStep caseStep(app, results, caseHost);
        SheetGradingOptions options = Options(variant);
        options.thresholdOffset = 10;
        EXPECT_EQ(caseStep.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
        EXPECT_EQ(caseHost.only({"duplicate"}), std::vector<std::string>{"duplicate 1234 at 0 numbered 1"});
        EXPECT_EQ(results.rowCount(), 1);
        EXPECT_EQ(results.runRowCount(), 1);
    }
}

TEST_F(GradingStepTest, OverwritingAnOlderRowReplacesItAndRenumbers)
{
    // Seeded rows are 5555 (3), 1234 (2), 7000 (1). After the overwrite, the new 1234 is on top
    // and the sequences are renumbered 3, 2, 1 over the three rows left.
    SeedRows({"5555", "1234", "7000"});
    host.answers = {kOverwrite};
    ASSERT_EQ(Grade("1234"), GradeOutcome::RowAdded);
    EXPECT_EQ(host.only({"beep", "duplicate"}), (std::vector<std::string>{"beep", "duplicate 1234 at 1 numbered 2"}));
    EXPECT_EQ(Column(ResultTable::kExamNumber), (std::vector<std::string>{"1234", "5555", "7000"}));
    EXPECT_EQ(Column(ResultTable::kSequence), (std::vector<std::string>{"3", "2", "1"}));
}

// An earlier row the teacher chose to overwrite goes only when this sheet's row takes its place: a
// sheet that is dropped or given another number afterwards takes no earlier result with it.
TEST_F(GradingStepTest, AnOverwrittenRowStaysUnlessTheSheetTakesItsNumber)
{
    struct Case {
        ConflictAnswer afterOverwrite;  // the answer to the roster question that follows
        GradeOutcome outcome;
        std::vector<std::string> codes;
        std::vector<std::string> sequence;
    };
    const Case cases[] = {
        {kIgnore, GradeOutcome::Ignored, {"5555", "7777", "9000"}, {"3", "2", "1"}},
        {Correct("1234"), GradeOutcome::RowAdded, {"1234", "5555", "7777", "9000"}, {"4", "3", "2", "1"}},
    };
    for (const auto& c : cases) {
        results.clearRows();
        SeedRows({"5555", "7777", "9000"});
        // First the duplicate 7777 row is overwritten, then 7777 is asked about as unknown because
        // its class is empty. Ignore drops the sheet and keeps the 7777 row. Correct("1234") adds
        // a new row and keeps 7777 as well.
        host.answers = {kOverwrite, c.afterOverwrite};
        host.events.clear();
        EXPECT_EQ(Grade("7777"), c.outcome);
        EXPECT_EQ(host.only({"duplicate", "unknown"}),
                  (std::vector<std::string>{"duplicate 7777 at 1 numbered 2", "unknown 7777"}));
        EXPECT_EQ(Column(ResultTable::kExamNumber), c.codes);
        EXPECT_EQ(Column(ResultTable::kSequence), c.sequence);
    }
}

TEST_F(GradingStepTest, ACorrectedNumberIsCheckedAgainFromTheFirstRowAndAgainstTheRoster)
{
    // Seeded rows are 9000 (3), 5555 (2), 1234 (1). The answers lead 1234 to 5555 (a duplicate),
    // 8888 and 8889 (unknown), 1234 (a duplicate again), 7777 (unknown, no class) and finally
    // 5556, which is known and free. That makes six questions, and kOverwrite is left over.
    SeedRows({"9000", "5555", "1234"});
    host.answers = {Correct("5555"), Correct("8888"), Correct("8889"), Correct("1234"), Correct("7777"),
                    Correct("5556"), kOverwrite};
    // 5556 is added before Options is built just below, so the count of students passed to the
    // step includes it.
    AddStudent("5556", "赵六", "2");
    SheetGradingOptions options = Options(GradingVariant::CameraAutomatic);
    options.thresholdOffset = 10;
    // A second sheet handed over while a question is open is turned away.
    GradeOutcome nested = GradeOutcome::RowAdded;
    // The hook clears itself, so only the first question tries a nested grading, and that grading
    // must return Busy.
    host.whileAsking = [&] {
        nested = step.GradeSheet(Sheet("5556"), options);
        host.whileAsking = nullptr;
    };
    ASSERT_EQ(step.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
    EXPECT_EQ(nested, GradeOutcome::Busy);
    EXPECT_EQ(host.only({"duplicate", "unknown"}), (std::vector<std::string>{
                                                       "duplicate 1234 at 2 numbered 1",
                                                       "duplicate 5555 at 1 numbered 2",  // corrected onto a row passed
                                                       "unknown 8888",
                                                       "unknown 8889",                      // still unknown
                                                       "duplicate 1234 at 2 numbered 1",  // back to a graded number
                                                       "unknown 7777",                      // the roster has no class
                                                   }));
    EXPECT_EQ(Column(ResultTable::kExamNumber), (std::vector<std::string>{"5556", "9000", "5555", "1234"}));
    EXPECT_EQ(results.cell(0, ResultTable::kName), "赵六");
    EXPECT_EQ(step.code(), "5556");
    // Automatic mode: the capture timer stops around every question and runs again after the checks.
    const auto timers = host.only({"kill", "set"});
    ASSERT_EQ(timers.size(), 2 * 6u + 1);
    EXPECT_EQ(timers.front(), "kill 0");
    EXPECT_EQ(timers.back(), "set 0");
    EXPECT_FALSE(host.answers.empty());  // the overwrite answer was never needed
}

// The students of a roster a spreadsheet program saved without a class column are known: the import gives
// them class 0, as every source does, so no sheet of theirs is asked about.
TEST_F(GradingStepTest, StudentsOfARosterWithoutAClassColumnAreKnown)
{
    std::filesystem::create_directory("StudentInfo");
    const std::filesystem::path workbook = std::filesystem::path(QMK_SETUP_TEST_DATA) / "CalcZeroFormatStudents.xlsx";
    ASSERT_TRUE(qmk::SaveImportedRoster("初一", qmk::ImportFromSpreadsheet(workbook, 4), true).saved);
    // If loading fails, value_or gives 0, and the assertion just below stops the test.
    studentCount = qmk::LoadRosterSlots("初一", app.m_aStudent).value_or(0);
    ASSERT_EQ(studentCount, 2);
    for (const char* code : {"0001", "0102"})
        EXPECT_EQ(Grade(code), GradeOutcome::RowAdded) << code;
    EXPECT_EQ(host.only({"unknown"}), std::vector<std::string>{});
    EXPECT_EQ(Column(ResultTable::kClass), (std::vector<std::string>{"0", "0"}));
}

TEST_F(GradingStepTest, ManualModeMayIgnoreTheNumberAndStopsAfterOneSheet)
{
    SeedRows({"XXXX"});
    SheetGradingOptions options = Options(GradingVariant::CameraManual);
    options.thresholdOffset = 10;
    // The seeded XXXX row does not conflict: an ignored number gives XXXX with no name, and it is
    // checked against neither rows nor roster.
    options.ignoreCode = true;
    options.showCorrected = true;
    options.savePicture = false;
    // The expected events show the sheet graded without any question: the corrected analysis view,
    // a spoken score with no name, and the manual variant stopping with its start button reset.
    ASSERT_EQ(step.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
    EXPECT_EQ(Column(ResultTable::kExamNumber), (std::vector<std::string>{"XXXX", "XXXX"}));
    EXPECT_EQ(results.cell(0, ResultTable::kName), "");
    EXPECT_EQ(results.cell(0, ResultTable::kScore), "6.0");
    EXPECT_EQ(host.only({"beep", "duplicate", "unknown", "speak", "analysis", "stop"}),
              (std::vector<std::string>{"analysis 1", "speak 6.0分", "stop, reset"}));
    // The size of the graded picture is passed to the host as its reference size.
    EXPECT_EQ(host.referenceSizes, std::vector<cv::Size>{Sheet("1234").size()});
    EXPECT_FALSE(std::filesystem::exists("data/初一/bmps/XXXX.bmp"));
    EXPECT_EQ(host.logText, "◆考号：XXXX；得分：6.0\r\n");

    // In the automatic mode the box has no effect: the number is read and checked.
    options.variant = GradingVariant::CameraAutomatic;
    options.showCorrected = false;
    // The automatic variant ignores ignoreCode, so the number 1234 is read and the list grows to
    // 3.
    ASSERT_EQ(step.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
    EXPECT_EQ(results.cell(0, ResultTable::kExamNumber), "1234");
    EXPECT_EQ(host.events.back(), "count 3");
    EXPECT_EQ(host.only({"close analysis"}).size(), 1u);
}

// A list takes no more rows than a grade has students, the most any reader of the files written from it
// takes. A run that ignores the number checks no duplicate, so it reaches that many: the sheet past it is
// not graded, the teacher is told and the camera stops capturing, and every row stays as it was. A sheet
// that replaces a row of the full list is graded.
TEST_F(GradingStepTest, AListAtAGradesStudentsTakesNoFurtherSheetAndSaysSo)
{
    // kMaxStudents - 1 rows are seeded, so the manual sheet below brings the list to 1999, the
    // full count the assertion checks.
    for (int row = 1; row < CQMKApp::kMaxStudents; ++row) {
        results.insertTopRow();
        results.setCell(0, ResultTable::kSequence, std::to_string(row));
        results.setCell(0, ResultTable::kExamNumber, "XXXX");
        results.setCell(0, ResultTable::kScore, "1.0");
    }
    SheetGradingOptions options = Options(GradingVariant::CameraManual);
    options.ignoreCode = true;
    ASSERT_EQ(step.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
    ASSERT_EQ(results.rowCount(), 1999);
    EXPECT_EQ(results.cell(0, ResultTable::kScore), "6.0");
    const std::vector<std::string> scores = Column(ResultTable::kScore);
    // Snapshots taken so each refused sheet can be shown to change neither scores nor backups.
    const std::vector<int> backups = host.backupRows;

    const std::string full = "message 阅卷记录已达1999条，不能再增加，本张答题卡未记录";
    const struct {
        GradingVariant variant;
        std::vector<std::string> events;
    } cases[] = {
        {GradingVariant::CameraManual, {"kill 0", "kill 1", full}},
        {GradingVariant::CameraAutomatic, {"kill 0", "kill 1", full}},
        {GradingVariant::CameraTimed, {"kill 0", "kill 1", full}},
        {GradingVariant::ImageFolder, {full}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        host.events.clear();
        host.logText.clear();
        options.variant = c.variant;
        EXPECT_EQ(step.GradeSheet(Sheet("5555"), options), GradeOutcome::ListFull);
        EXPECT_EQ(host.events, c.events);
        EXPECT_EQ(Column(ResultTable::kScore), scores);
        EXPECT_TRUE(host.logText.ends_with("；本卡未记录\r\n")) << host.logText;
        EXPECT_EQ(host.backupRows, backups);
        EXPECT_FALSE(std::filesystem::exists("data/初一/bmps/5555.bmp"));
    }

    // The student of a listed row graded again takes the place of the row.
    results.setCell(10, ResultTable::kExamNumber, "1234");
    options.variant = GradingVariant::ImageFolder;
    host.answers = {kOverwrite};
    EXPECT_EQ(step.GradeSheet(Sheet("1234"), options), GradeOutcome::RowAdded);
    EXPECT_EQ(results.rowCount(), 1999);
    EXPECT_EQ(results.cell(0, ResultTable::kExamNumber), "1234");
    EXPECT_EQ(std::ranges::count(Column(ResultTable::kExamNumber), "1234"), 1);

    // A row the teacher deletes makes room for the next sheet.
    results.removeRow(5);
    EXPECT_EQ(step.GradeSheet(Sheet("5555"), options), GradeOutcome::RowAdded);
    EXPECT_EQ(results.cell(0, ResultTable::kExamNumber), "5555");
}

TEST_F(GradingStepTest, FileFailuresAreLoggedAndGradingGoesOn)
{
    // Without the picture folder both file writes fail. The log records each failure between the
    // number and the score, and the row is still added.
    std::filesystem::remove_all("data/初一/bmps");
    ASSERT_EQ(Grade("1234"), GradeOutcome::RowAdded);
    EXPECT_EQ(host.logText, "◆考号：1234；\r\n保存图片失败\r\n保存qmk文件失败\r\n得分：6.0\r\n");
    EXPECT_EQ(results.rowCount(), 1);
}

TEST_F(GradingStepTest, BackupFollowsTheRowCount)
{
    // Row counts after each sheet are 1, 2 (backup), 2 again after the overwrite (backup) and 3,
    // hence {2, 2}. With a setting of 0, 4444's count of 4 is backed up at once.
    app.m_nAutoBackupNum = 2;
    for (const char* code : {"1234", "5555"})
        ASSERT_EQ(Grade(code), GradeOutcome::RowAdded);
    // Overwriting an older row lowers the count, so the next backup waits for the list to grow again.
    AddStudent("6666", "孙七", "1");
    host.answers = {kOverwrite};
    ASSERT_EQ(Grade("1234"), GradeOutcome::RowAdded);
    ASSERT_EQ(Grade("6666"), GradeOutcome::RowAdded);
    EXPECT_EQ(host.backupRows, (std::vector<int>{2, 2}));

    app.m_nAutoBackupNum = 0;  // never a divisor: every sheet is backed up
    host.backupRows.clear();
    AddStudent("4444", "周八", "1");
    ASSERT_EQ(Grade("4444"), GradeOutcome::RowAdded);
    EXPECT_EQ(host.backupRows, std::vector<int>{4});
}

TEST_F(GradingStepTest, SheetsThatCannotBeGradedAddNoRow)
{
    // An empty layout class means no answer key: the timed variant kills both timers and shows the
    // message before anything is read.
    app.m_strLayoutClass = "";
    EXPECT_EQ(step.GradeSheet(Sheet("1234"), Options(GradingVariant::CameraTimed)), GradeOutcome::NoAnswerKey);
    EXPECT_EQ(host.events, (std::vector<std::string>{"kill 0", "kill 1", "message 请先录入标准答案"}));

    app.m_strLayoutClass = kLayout;
    SheetGradingOptions stopped = Options(GradingVariant::CameraAutomatic);
    // Each refusal below returns before logging or adding a row; an empty picture and a 10x10 one
    // both count as no sheet.
    stopped.grading = false;
    EXPECT_EQ(step.GradeSheet(Sheet("1234"), stopped), GradeOutcome::NotGrading);
    EXPECT_EQ(step.GradeSheet(cv::Mat(), Options(GradingVariant::ImageFolder)), GradeOutcome::NoSheet);
    EXPECT_EQ(step.GradeSheet(cv::Mat(10, 10, CV_8UC3), Options(GradingVariant::ImageFolder)), GradeOutcome::NoSheet);
    EXPECT_EQ(results.rowCount(), 0);
    EXPECT_EQ(host.logText, "");
}
