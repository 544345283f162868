// A grade graded over several days through the grading windows, as teachers do: every batch, sitting and
// correction is in result.csv after the next save, also across runs of the program; the results of
// another exam are replaced only when the teacher says so.
#include "CalendarDate.h"
#include "GradingSessions.h"
#include "ImageWindow.h"
#include "MarkFile.h"
#include "PicturePoint.h"
#include "ProfileFile.h"
#include "ResultCorrectDlg.h"

#include "../results/CorrectionViewerDriver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTableWidget>

#include <cstdlib>
#include <fstream>

using namespace sessions;

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// What a batch's program saw, for the test that ran it.
const char* const kBatchOutput = "batch-output.txt";

// Runs the batch in a program of its own: this binary again, running only the batch test below.
void RunBatchProgram(const std::filesystem::path& workDir, const std::string& batch)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QMK_BATCH"), QString::fromStdString(batch));
    environment.insert(QStringLiteral("QMK_BATCH_DIR"), QString::fromStdString(workDir.string()));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=GradeInBatches.OneBatchInAProgramOfItsOwn")});
    ASSERT_TRUE(program.waitForFinished(300000)) << batch;
    EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
}

} // namespace

// A program that grades the folder QMK_BATCH of the working directory QMK_BATCH_DIR with the key entered
// again, saves and ends, as a teacher's day does; the messages and the log go to batch-output.txt. Only
// TwoBatchesOnTwoRunsOfTheProgramKeepEveryStudent runs it.
TEST(GradeInBatches, OneBatchInAProgramOfItsOwn)
{
    const char* batch = std::getenv("QMK_BATCH");
    if (!batch)
        GTEST_SKIP() << "a program of its own for TwoBatchesOnTwoRunsOfTheProgramKeepEveryStudent";
    std::filesystem::current_path(std::getenv("QMK_BATCH_DIR"));
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
    SetUpGradingExam(app, "card20h");
    OverwriteAnswerer overwrite;
    CImageFolderGradingDlg dlg;
    ShowModal(dlg);
    GradeFolder(dlg, batch);
    Press(dlg, "1276");
    std::ofstream output(kBatchOutput, std::ios::binary);
    output << messages.texts().join(QLatin1Char('\n')).toStdString() << "\n" << dlg.LogText();
    Press(dlg, "1296");
}

TEST_F(GradeAcrossSessions, TwoBatchesOnTwoRunsOfTheProgramKeepEveryStudent)
{
    if (kThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer stops in its own check when a process whose threads run starts another";
    WriteFolder("a", {k1001, k1002});
    WriteFolder("b", {k1003, k1002Again});  // 1002 is graded again on the second day
    RunBatchProgram(dir.path(), "a");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,5.0,A,【C】,【漏选】,D,(A),", "1001,张三,1,10.0,A,B,C,D,AB,"}));
    RunBatchProgram(dir.path(), "b");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,", "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,",
                                  "1001,张三,1,10.0,A,B,C,D,AB,"}));
    EXPECT_EQ(DatedScoreRows(), (Lines{"1002,李四,2,6.0", "1003,王五,1,4.0", "1001,张三,1,10.0"}));
    const std::string secondDay = qmk::ReadFileBytes(kBatchOutput).value_or("");
    EXPECT_NE(secondDay.find("◆已列出此前保存的本次考试阅卷记录2条"), std::string::npos) << secondDay;
    EXPECT_NE(secondDay.find("共保存3条阅卷记录：本次阅卷2条，保留此前的1条。"), std::string::npos) << secondDay;
}

// Two sittings at the camera, each closed with 确定 on the save question, and a third session in which the
// teacher deletes a row of the first, which goes from result.csv with it.
TEST_F(GradeAcrossSessions, ACameraSittingKeepsTheRowsOfTheSittingBefore)
{
    CameraTimings timings;
    timings.autoCaptureMs = 100;
    OverwriteAnswerer overwrite;
    auto sitting = [&](const std::string& frames, const std::vector<Sheet>& sheets) {
        HoldSheets(dir.path(), frames, sheets);
        CCameraGradingDlg dlg(nullptr, timings);
        ShowModal(dlg);
        GradeHeldSheets(dlg, sheets.size());
        messages.answerNext(qmk::MsgResult::Ok);
        Press(dlg, "1295");
        EXPECT_FALSE(dlg.isVisible());
        ::unsetenv("QMK_CAPTURE");
    };
    sitting("first", {k1001, k1002});
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,5.0,A,【C】,【漏选】,D,(A),", "1001,张三,1,10.0,A,B,C,D,AB,"}));
    // The second sitting begins with the student of the top saved row: a sheet to grade again, not one
    // just seen.
    sitting("second", {k1002Again, k1003});
    EXPECT_EQ(overwrite.asked, 1);
    EXPECT_EQ(SavedRows(), (Lines{"1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,", "1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,",
                                  "1001,张三,1,10.0,A,B,C,D,AB,"}));

    CCameraGradingDlg dlg(nullptr, timings);
    ShowModal(dlg);
    auto* list = dlg.findChild<QTableWidget*>(QStringLiteral("1013"));
    ASSERT_EQ(list->item(2, 1)->text(), QStringLiteral("1001"));
    window_input::Click(*list->viewport(), list->visualItemRect(list->item(2, 1)).center());
    Press(dlg, "1049");
    messages.answerNext(qmk::MsgResult::Ok);
    Press(dlg, "1295");
    EXPECT_EQ(SavedRows(), (Lines{"1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,", "1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,"}));
}

// A correction saved in the correction window is what the next grading window lists, shows in its picture
// window and saves again.
TEST_F(GradeAcrossSessions, ACorrectionSurvivesTheNextBatch)
{
    WriteFolder("b", {k1003});
    GradeFirstBatch();
    qmk::ProfileFile("qmk.ini").write("LastTime", "grade", kGrade);
    const qmk::CorrectionMark filledA = MarkCell(kGrade, "1001", 11);
    const qmk::CorrectionMark emptyB = MarkCell(kGrade, "1001", 12);
    {
        CResultCorrectDlg correction;
        correction.setWindowModality(Qt::ApplicationModal);
        correction.show();
        ASSERT_EQ(correction.List().cell(1, 0), "1001");
        auto* list = correction.findChild<QTableWidget*>(QStringLiteral("1122"));
        window_input::Click(*list->viewport(), list->visualItemRect(list->item(1, 1)).center());
        RunViewer(correction, [&](qmk::ImageWindow& window) {
            ClickCell(window, filledA);
            ClickCell(window, emptyB);
            window_input::Key(window, Qt::Key_Escape);
        });
        Press(correction, "1124");
        Press(correction, "1");
    }
    ASSERT_EQ(SavedRows().back(), "1001,张三,1,8.0,【B】,B,C,D,AB,");

    CImageFolderGradingDlg grading;
    ShowModal(grading);
    ASSERT_EQ(grading.Results().rowCount(), 2);
    EXPECT_EQ(grading.Results().cell(1, ResultTable::kFirstQuestion), "【B】");
    // Its picture window shows the sheet as corrected, and a click there goes on from it.
    auto* results = grading.findChild<QTableWidget*>(QStringLiteral("1262"));
    window_input::DoubleClick(*results->viewport(), results->visualItemRect(results->item(1, 2)).center());
    ASSERT_TRUE(RunEventsUntil([&] { return !grading.IsPreviewing(); }, std::chrono::seconds(30)));
    qmk::ImageWindow* analysis = qmk::ImageWindow::Find(CImageFolderGradingDlg::kAnalysisWindow);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->Picture().at<cv::Vec3b>(emptyB.y1, (emptyB.x1 + emptyB.x2) / 2), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(analysis->Picture().at<cv::Vec3b>(filledA.y1, (filledA.x1 + filledA.x2) / 2), cv::Vec3b(200, 200, 200));
    ClickCell(*analysis, filledA);
    EXPECT_EQ(grading.Results().cell(1, ResultTable::kFirstQuestion), "【AB】");
    ClickCell(*analysis, filledA);
    EXPECT_EQ(grading.Results().cell(1, ResultTable::kFirstQuestion), "【B】");

    GradeFolder(grading, "b");
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), (Lines{"1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,", "1002,李四,2,5.0,A,【C】,【漏选】,D,(A),",
                                  "1001,张三,1,8.0,【B】,B,C,D,AB,"}));
    Press(grading, "1296");
}

// 清空结果 empties the list and, at the next save, result.csv with it: what the list shows is what is saved.
// The teacher is asked first when the list holds saved rows (Cancel clears nothing), and the save keeps
// result.csv as it was under a dated name.
TEST_F(GradeAcrossSessions, ClearingTheListRemovesItsSavedRowsAtTheNextSaveAndKeepsACopy)
{
    WriteFolder("b", {k1003, k1002Again});
    GradeFirstBatch();
    const Lines firstBatch = SavedRows();
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    Press(grading, "1275");  // Cancel, the default
    EXPECT_EQ(messages.texts().back().toStdString(),
              "列表中有2条记录已保存在result.csv中。清空后再保存，这些记录将从result.csv中删除，删除前的result.csv另存一份。\n是否清空？");
    ASSERT_EQ(grading.Results().rowCount(), 2);
    messages.answerNext(qmk::MsgResult::Ok);
    Press(grading, "1275");
    EXPECT_EQ(grading.Results().rowCount(), 0);
    GradeFolder(grading, "b");  // 1002 is no longer listed: no question
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,", "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,"}));
    const std::string kept = "data/初一/result_" + CalendarDate::Today().Text() + ".csv";
    EXPECT_EQ(SavedRows(kept), firstBatch);
    EXPECT_EQ(messages.texts().back().toStdString(), "成绩已保存至：" + DatedScoreFile()
                                                         + "\n共保存2条阅卷记录：本次阅卷2条，保留此前的0条。"
                                                           "\n保存前的result.csv已另存为："
                                                         + kept);
    EXPECT_EQ(grading.Results().rowCount(), 2);
    Press(grading, "1296");
}

// Another subject (or key) graded into the same grade: the window says so on opening, and its save asks
// before the other exam's rows go; the other exam's dated score file stays.
TEST_F(GradeAcrossSessions, AnotherExamsResultsAreReplacedOnlyWhenTheTeacherSaysSo)
{
    WriteFolder("b", {k1003});
    GradeFirstBatch();
    const Lines firstExam = SavedRows();
    app.m_strSubject = "语文";
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    EXPECT_EQ(grading.Results().rowCount(), 0);
    EXPECT_NE(grading.LogText().find("◆本年级保存的是另一次考试（" + CalendarDate::Today().Text() + " 数学）的阅卷记录，"
                                     "保存时将询问是否替换"),
              std::string::npos)
        << grading.LogText();
    GradeFolder(grading, "b");
    const int shown = static_cast<int>(messages.texts().size());
    Press(grading, "1276");  // Cancel, the default
    ASSERT_EQ(messages.texts().size(), shown + 1);
    EXPECT_TRUE(messages.texts().back().startsWith(QStringLiteral("本年级保存的是另一次考试"))) << messages.texts().back().toStdString();
    EXPECT_EQ(SavedRows(), firstExam);

    messages.answerNext(qmk::MsgResult::Ok);
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), Lines{"1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,"});
    EXPECT_TRUE(std::filesystem::exists("data/初一/" + CalendarDate::Today().Text() + "_初一_数学.csv"));
    // The file now holds this exam: the next save asks nothing.
    const int asked = static_cast<int>(messages.texts().size());
    Press(grading, "1276");
    EXPECT_EQ(messages.texts().size(), asked + 1);
    EXPECT_TRUE(messages.texts().back().startsWith(QStringLiteral("成绩已保存至：")));
    Press(grading, "1296");
}
