// What belongs together across saves of the grading windows, run as a teacher works: which exam result.csv
// holds, which saved row a sheet replaces, and what a save keeps of what it does not list.
#include "AnswerKeySheetChoice.h"
#include "BackupFile.h"
#include "GradingResultsSave.h"
#include "GradingSessions.h"
#include "ImageWindow.h"
#include "PicturePoint.h"
#include "SavedExamResults.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

using namespace sessions;

namespace {

// result.csv's title line, as text.
std::string SavedTitle()
{
    const Lines lines = qmk::SplitLines(qmk::FromGbk(qmk::ReadFileBytes(kResultFile).value_or("")));
    return lines.empty() ? std::string() : lines.front();
}

std::string KeptResultFile(const std::string& suffix = "")
{
    return "data/初一/result_" + CalendarDate::Today().Text() + suffix + ".csv";
}

void WriteGbkLines(const std::string& file, const Lines& lines)
{
    ASSERT_TRUE(qmk::WriteFileAtomically(file, qmk::JoinGbkLines(lines)));
}

// 本次已成功阅卷【n】份 of the camera window.
QString CountLabel(const CCameraGradingDlg& dlg)
{
    return dlg.findChild<QLabel*>(QStringLiteral("1057"))->text();
}

} // namespace

// The key of question 1 was wrong: the teacher enters it again the same day and grades more. The save asks
// before the earlier batch's rows leave result.csv, says where they are kept, and writes the day's dated
// score file of this key under a name of its own; the earlier batch stays in both kinds of file.
TEST_F(GradeAcrossSessions, AKeyCorrectedTheSameDayKeepsTheEarlierBatchInFilesOfItsOwn)
{
    GradeFirstBatch();
    const Lines firstBatch = SavedRows();
    const Lines firstScores = DatedScoreRows();
    app.m_strAnswer[1] = "B";
    WriteFolder("b", {k1003});
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    EXPECT_EQ(grading.Results().rowCount(), 0);
    GradeFolder(grading, "b");
    Press(grading, "1276");  // Cancel, the default: no file changes
    EXPECT_NE(messages.texts().back().toStdString().find("替换前，result.csv将另存为：" + KeptResultFile()),
              std::string::npos)
        << messages.texts().back().toStdString();
    EXPECT_EQ(SavedRows(), firstBatch);
    EXPECT_FALSE(std::filesystem::exists(KeptResultFile()));
    EXPECT_FALSE(std::filesystem::exists(DatedScoreFile("_2")));

    messages.answerNext(qmk::MsgResult::Ok);
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), Lines{"1003,王五,1,6.0,B,B,C,【漏选】,【漏选】,"});
    EXPECT_EQ(SavedRows(KeptResultFile()), firstBatch);
    EXPECT_EQ(DatedScoreRows(), firstScores);
    EXPECT_EQ(DatedScoreRows(DatedScoreFile("_2")), Lines{"1003,王五,1,6.0"});
    EXPECT_NE(messages.texts().back().toStdString().find("成绩已保存至：" + DatedScoreFile("_2")), std::string::npos);

    // The files now hold this exam: its next save asks nothing and writes its own dated file again.
    Press(grading, "1276");
    EXPECT_TRUE(messages.texts().back().startsWith(QStringLiteral("成绩已保存至：")));
    EXPECT_EQ(DatedScoreRows(), firstScores);
    EXPECT_FALSE(std::filesystem::exists(DatedScoreFile("_3")));
    EXPECT_FALSE(std::filesystem::exists(KeptResultFile("_2")));
    Press(grading, "1296");
}

// A spreadsheet opened result.csv and LastExamKeys.csv and saved them again: UTF-8 with a byte-order mark,
// every field quoted, CR line ends, numbers without their zeros, an empty line after the key. The files are
// still this exam's, and the student whose number lost its zero is the one graded again.
TEST_F(GradeAcrossSessions, AResultFileSavedAgainByASpreadsheetIsStillThisExams)
{
    ASSERT_TRUE(qmk::WriteRoster(kGrade, {{"1001", "张三", "1"}, {"0104", "赵六", "3"}}));
    const Sheet k0104{"0104", {{1, "A"}, {2, "B"}}};
    const Sheet k0104Again{"0104", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}}};
    WriteFolder("a", {k0104, k1001});
    {
        CImageFolderGradingDlg first;
        ShowModal(first);
        GradeFolder(first, "a");
        Press(first, "1276");
        Press(first, "1296");
    }
    ASSERT_EQ(SavedRows(), (Lines{"1001,张三,1,10.0,A,B,C,D,AB,", "0104,赵六,3,4.0,A,B,【漏选】,【漏选】,【漏选】,"}));
    const std::string date = CalendarDate::Today().Text();
    qmk::WriteFileAtomically(kResultFile,
                             "\xEF\xBB\xBF\"考号\",\"姓名\",\"班级\",\"总分\",\"第1题\",\"第2题\",\"第3题\",\"第4题\",\"第5题\"\r"
                             "\"1001\",\"张三\",\"1\",\"10\",\"A\",\"B\",\"C\",\"D\",\"AB\"\r"
                             "\"104\",\"赵六\",\"3\",\"4\",\"A\",\"B\",\"【漏选】\",\"【漏选】\",\"【漏选】\"\r");
    qmk::WriteFileAtomically("data/初一/LastExamKeys.csv", date + ",初一,数学\n1,A,单选,2\n2,B,单选,2\n3,C,单选,2\n"
                                                               "4,D,单选,2\n5,AB,多选,2,允许漏选,1\n\n");

    WriteFolder("b", {k0104Again});
    OverwriteAnswerer overwrite;
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    EXPECT_NE(grading.LogText().find("◆已列出此前保存的本次考试阅卷记录2条"), std::string::npos) << grading.LogText();
    EXPECT_EQ(grading.Results().cell(0, ResultTable::kExamNumber), "1001");
    EXPECT_EQ(grading.Results().cell(1, ResultTable::kExamNumber), "0104");
    GradeFolder(grading, "b");
    EXPECT_EQ(overwrite.asked, 1);
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), (Lines{"0104,赵六,3,8.0,A,B,C,D,【漏选】,", "1001,张三,1,10,A,B,C,D,AB,"}));
    EXPECT_EQ(messages.texts().back().toStdString(),
              "成绩已保存至：" + DatedScoreFile() + "\n共保存2条阅卷记录：本次阅卷1条，保留此前的1条。");
    Press(grading, "1296");
}

// Two saved rows of 1002, both overwritten by the next sheet of 1002: one row of 1002 is saved, the newer,
// and the message counts what was written.
TEST_F(GradeAcrossSessions, OverwritingEverySavedRowOfAStudentLeavesTheNewOneAlone)
{
    GradeFirstBatch();
    Lines rows = SavedRows();
    rows.insert(rows.begin(), "考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,");
    rows.push_back("1002,李四,2,2.0,A,【漏选】,【漏选】,【漏选】,【漏选】,");
    WriteGbkLines(kResultFile, rows);

    WriteFolder("b", {k1002Again});
    OverwriteAnswerer overwrite;
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    ASSERT_EQ(grading.Results().rowCount(), 3);
    GradeFolder(grading, "b");
    EXPECT_EQ(overwrite.asked, 2);
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,", "1001,张三,1,10.0,A,B,C,D,AB,"}));
    EXPECT_EQ(messages.texts().back().toStdString(),
              "成绩已保存至：" + DatedScoreFile() + "\n共保存2条阅卷记录：本次阅卷1条，保留此前的1条。");
    Press(grading, "1296");
}

// Saved rows of two 忽略考号 sheets and of 1001, and an older backup opened at the camera that holds 1001
// graded otherwise and neither 忽略考号 sheet: a new 忽略考号 sheet takes no saved row's place, and which
// sheet the backup's 1001 is cannot be told. The save keeps every saved row with the list's and says so.
TEST_F(GradeAcrossSessions, ASheetAfterABackupIsOpenedReplacesNoSavedRowTheBackupLacks)
{
    ResultTable earlier;
    earlier.setTitles(ResultTable::TitlesForKey(app));
    for (const char* total : {"4.0", "6.0"}) {
        earlier.insertTopRow();
        earlier.setCell(0, ResultTable::kExamNumber, "XXXX");
        earlier.setCell(0, ResultTable::kScore, total);
    }
    earlier.insertTopRow();
    for (const auto& [column, text] : {std::pair{ResultTable::kExamNumber, "1001"}, {ResultTable::kName, "张三"},
                                       {ResultTable::kClass, "1"}, {ResultTable::kScore, "10.0"}})
        earlier.setCell(0, column, text);
    ASSERT_TRUE(SaveGradingResults(earlier, app, CalendarDate::Today()).saved);
    ResultTable older;
    older.setTitles(ResultTable::TitlesForKey(app));
    older.insertTopRow();
    older.setCell(0, ResultTable::kExamNumber, "1001");
    ASSERT_FALSE(WriteBackup(app, older));
    qmk::ApplySheetChoice(app, {kGrade, "数学", "20题答题卡横选"});  // the exam 打开备份 resumes

    CameraTimings timings;
    timings.autoCaptureMs = 100;
    HoldSheets(dir.path(), "frames", {k1003});
    CCameraGradingDlg dlg(nullptr, timings);
    ShowModal(dlg);
    ASSERT_EQ(dlg.Results().rowCount(), 3);
    messages.answerNext(qmk::MsgResult::Ok);  // 是否清列表中已经有的数据
    dlg.OpenBackup("interrupt.bak");
    ASSERT_EQ(dlg.Results().rowCount(), 1);
    Press(dlg, "1046");
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Engine().cameraRunning(); }));
    dlg.findChild<QRadioButton*>(QStringLiteral("1021"))->click();  // one sheet at a time
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1140")));  // 忽略考号
    Press(dlg, "1081");
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Results().rowCount() == 2; }, std::chrono::seconds(30)));
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().manualRunActive(); }));
    Press(dlg, "1096");
    ::unsetenv("QMK_CAPTURE");
    const Lines saved = SavedRows();
    ASSERT_EQ(saved.size(), 5u) << ::testing::PrintToString(saved);
    EXPECT_EQ(std::ranges::count_if(saved, [](const std::string& row) { return row.starts_with("XXXX,,,4.0,【B】,B,C,"); }), 1);
    for (const char* row : {"1001,,,,,", "1001,张三,1,10.0,", "XXXX,,,6.0,,", "XXXX,,,4.0,,"}) {
        EXPECT_EQ(std::ranges::count_if(saved, [&](const std::string& line) { return line.starts_with(row); }), 1)
            << row;
    }
    EXPECT_TRUE(std::filesystem::exists(KeptResultFile()));
    EXPECT_TRUE(messages.texts().back().endsWith(QStringLiteral(
        "\n此前保存的3条阅卷记录未在列表中列出，无法确定是否与列表中的记录为同一张答题卡，已全部保留在result.csv中并列在列表末尾。")))
        << messages.texts().back().toStdString();
    Press(dlg, "1295");
}

// A sitting at the camera ended before its save; 打开备份 brings back its list: the rows saved before it,
// and its own sheet. The teacher grades a saved student again, corrects the new sheet in the picture
// window and saves: the saved row goes, nothing is kept twice, and the counts say what the sitting did.
TEST_F(GradeAcrossSessions, ARestoredListSavesWhatItsRowsCameFrom)
{
    GradeFirstBatch();
    ResultTable sitting;
    sitting.setTitles(ResultTable::TitlesForKey(app));
    sitting.appendSavedRows(qmk::ReadSavedExamResults(app).rows);
    sitting.insertTopRow();
    const std::vector<std::string> k1003Row{"", "1003", "王五", "1", "4.0", "【B】", "B", "C", "【漏选】", "【漏选】"};
    for (int column = 0; column < sitting.columnCount(); ++column)
        sitting.setCell(0, column, k1003Row[static_cast<std::size_t>(column)]);
    ASSERT_FALSE(WriteBackup(app, sitting));
    qmk::ApplySheetChoice(app, {kGrade, "数学", "20题答题卡横选"});  // the exam 打开备份 resumes

    CameraTimings timings;
    timings.autoCaptureMs = 100;
    HoldSheets(dir.path(), "frames", {k1002Again});
    OverwriteAnswerer overwrite;
    CCameraGradingDlg dlg(nullptr, timings);
    ShowModal(dlg);
    ASSERT_EQ(dlg.Results().rowCount(), 2);
    EXPECT_EQ(CountLabel(dlg), QStringLiteral("0"));  // the saved rows are no sheets of this sitting
    messages.answerNext(qmk::MsgResult::Ok);  // 是否清列表中已经有的数据
    dlg.OpenBackup("interrupt.bak");
    ASSERT_EQ(dlg.Results().rowCount(), 3);
    EXPECT_EQ(CountLabel(dlg), QStringLiteral("1"));

    Press(dlg, "1046");
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Engine().cameraRunning(); }));
    dlg.findChild<QRadioButton*>(QStringLiteral("1021"))->click();
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1118")));  // the graded sheet shown
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1121")));  // and corrected by clicks
    Press(dlg, "1081");
    ASSERT_TRUE(RunEventsUntil([&] { return Occurrences(dlg.LogText(), "得分：") == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().manualRunActive(); }));
    ::unsetenv("QMK_CAPTURE");
    EXPECT_EQ(overwrite.asked, 1);
    ASSERT_EQ(dlg.Results().rowCount(), 3);
    EXPECT_EQ(CountLabel(dlg), QStringLiteral("2"));
    qmk::ImageWindow* analysis = qmk::ImageWindow::Find(CCameraGradingDlg::kSheetWindow);
    ASSERT_TRUE(analysis);
    const auto cell = std::ranges::find_if(app.m_aMarkPoint, [](const MarkPoint& mark) { return mark.nCode == 11; });
    ASSERT_NE(cell, app.m_aMarkPoint.end());
    window_input::Click(*analysis, AtPicturePixel(*analysis, (cell->x1 + cell->x2) / 2, (cell->y1 + cell->y2) / 2));
    ASSERT_EQ(dlg.Results().cell(0, ResultTable::kScore), "4.0");

    Press(dlg, "1096");
    EXPECT_EQ(messages.texts().back().toStdString(),
              "成绩已保存至：" + DatedScoreFile() + "\n共保存3条阅卷记录：本次阅卷2条，保留此前的1条。");
    EXPECT_FALSE(std::filesystem::exists(KeptResultFile()));
    Lines saved = SavedRows();
    std::ranges::sort(saved);
    EXPECT_EQ(saved, (Lines{"1001,张三,1,10.0,A,B,C,D,AB,", "1002,李四,2,4.0,【漏选】,B,C,【漏选】,【漏选】,",
                            "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,"}));
    Press(dlg, "1295");
}

// Columns a teacher added to result.csv in a spreadsheet stay, with each student's cell, through every save;
// a student graded again keeps the teacher's note.
TEST_F(GradeAcrossSessions, ColumnsATeacherAddedAreKeptByEverySave)
{
    GradeFirstBatch();
    WriteGbkLines(kResultFile, {"考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,备注,总成绩,",
                                "1002,李四,2,5.0,A,【C】,【漏选】,D,(A),转学生,85,",
                                "1001,张三,1,10.0,A,B,C,D,AB,,92,"});
    WriteFolder("b", {k1003, k1002Again});
    OverwriteAnswerer overwrite;
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    GradeFolder(grading, "b");
    Press(grading, "1276");
    EXPECT_EQ(SavedTitle(), "考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,备注,总成绩,");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,转学生,85,", "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,,,",
                                  "1001,张三,1,10.0,A,B,C,D,AB,,92,"}));
    Press(grading, "1296");
}

// A grade's list of 1,999 rows, every roster slot: a sheet of a student whose row it replaces is graded,
// any other is refused and told.
TEST_F(GradeAcrossSessions, AFullListTakesASheetThatReplacesARow)
{
    ResultTable whole;
    whole.setTitles(ResultTable::TitlesForKey(app));
    for (int student = 0; student < CQMKApp::kMaxStudents - 1; ++student) {
        whole.insertTopRow();
        whole.setCell(0, ResultTable::kExamNumber, std::to_string(5000 + student));
        whole.setCell(0, ResultTable::kScore, "2.0");
    }
    whole.insertTopRow();
    for (const auto& [column, text] : {std::pair{ResultTable::kExamNumber, "1001"}, {ResultTable::kName, "张三"},
                                       {ResultTable::kClass, "1"}, {ResultTable::kScore, "2.0"}})
        whole.setCell(0, column, text);
    ASSERT_TRUE(SaveGradingResults(whole, app, CalendarDate::Today()).saved);

    WriteFolder("b", {k1001, k1003});
    OverwriteAnswerer overwrite;
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    ASSERT_EQ(grading.Results().rowCount(), 1999);
    GradeFolder(grading, "b");
    EXPECT_EQ(overwrite.asked, 1);
    EXPECT_EQ(grading.Results().rowCount(), 1999);
    EXPECT_EQ(grading.Results().cell(0, ResultTable::kExamNumber), "1001");
    EXPECT_EQ(grading.Results().cell(0, ResultTable::kScore), "10.0");
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("阅卷记录已达1999条，不能再增加，本张答题卡未记录")));
    Press(grading, "1296");
}
