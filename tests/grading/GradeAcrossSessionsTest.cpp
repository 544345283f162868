// A grade graded over several days through the grading windows, as teachers do: every batch, sitting and
// correction is in result.csv after the next save, also across runs of the program; the results of
// another exam are replaced only when the teacher says so.
#include "CalendarDate.h"
#include "CameraGradingDlg.h"
#include "CardCatalog.h"
#include "Gbk.h"
#include "GradingExam.h"
#include "ImageFolderGradingDlg.h"
#include "ImageWindow.h"
#include "MarkFile.h"
#include "MessageBox.h"
#include "PicturePoint.h"
#include "ProfileFile.h"
#include "ResultCorrectDlg.h"
#include "ScopedWorkDir.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"
#include "TextFile.h"
#include "WindowSystemInput.h"

#include "../results/CorrectionViewerDriver.h"
#include "EventLoopTurns.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <functional>
#include <fstream>

namespace {

using Lines = std::vector<std::string>;

const char* const kResultFile = "data/初一/result.csv";

struct Sheet {
    std::string code;
    std::map<int, std::string> answers;
};

const Sheet k1001{"1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}}};  // 10.0
const Sheet k1002{"1002", {{1, "A"}, {2, "C"}, {4, "D"}, {5, "A"}}};             // 5.0
const Sheet k1002Again{"1002", {{1, "A"}, {2, "B"}, {3, "C"}}};                   // 6.0
const Sheet k1003{"1003", {{1, "B"}, {2, "B"}, {3, "C"}}};                        // 4.0

// The sheet as photographed on the desk, `size` the picture's.
cv::Mat Photo(const Sheet& sheet, cv::Size size, unsigned seed)
{
    const auto card = CreateCard("card20h");
    SheetMarks marks;
    marks.examNumber = std::string(card->getcodenum() - sheet.code.size(), 'X') + sheet.code;
    marks.answers = sheet.answers;
    SceneOptions scene;
    scene.pictureSize = size;
    scene.sheetShare = 0.85;
    scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
    scene.rotationDegrees = 1.0;
    scene.perspective = 0.03;
    scene.seed = seed;
    return PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture;
}

// A folder of scanned sheets, listed in the order given.
void WriteFolder(const std::string& folder, const std::vector<Sheet>& sheets)
{
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        cv::imwrite(folder + "/" + std::to_string(i + 1) + ".png", Photo(sheets[i], cv::Size(1200, 1600), 7 + i));
}

// The window shown modal, as the main window runs it.
void ShowModal(QWidget& window)
{
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

// A teacher's click on one of the window's buttons, through the window system.
void Press(QWidget& window, const char* id)
{
    window_input::Click(*window.findChild<QPushButton*>(QString::fromLatin1(id)));
}

void GradeFolder(CImageFolderGradingDlg& dlg, const std::string& folder)
{
    dlg.m_strFolder = folder;
    dlg.OnFindImages();
    dlg.OnStartGrading();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(60)));
}

// Answers the duplicate-number question, "本答题卡正确，覆盖之前", through the window system.
class OverwriteAnswerer {
public:
    OverwriteAnswerer()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog && dialog->objectName() == QStringLiteral("IDD149") && dialog->windowHandle()->isExposed()) {
                ++asked;
                window_input::Click(*dialog->findChild<QPushButton*>(QStringLiteral("1")));
            }
        });
        m_poll.start(10);
    }
    int asked = 0;

private:
    QTimer m_poll;
};

// result.csv's lines after its title, as text.
Lines SavedRows()
{
    Lines rows = qmk::SplitLines(qmk::FromGbk(qmk::ReadFileBytes(kResultFile).value_or("")));
    if (!rows.empty())
        rows.erase(rows.begin());
    return rows;
}

// The score lines of the day's dated score file: the lines between its title line and the stars.
Lines DatedScoreRows()
{
    const std::string name = "data/初一/" + CalendarDate::Today().Text() + "_初一_数学.csv";
    const Lines lines = qmk::SplitLines(qmk::FromGbk(qmk::ReadFileBytes(name).value_or("")));
    Lines rows;
    for (std::size_t line = 3; line < lines.size() && !lines[line].starts_with("★"); ++line)
        rows.push_back(lines[line]);
    return rows;
}

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class GradeAcrossSessions : public ::testing::Test {
protected:
    void SetUp() override { SetUpGradingExam(app, "card20h"); }

    // 1001 and 1002 graded from folder a and saved, in a window of their own.
    static void GradeFirstBatch()
    {
        WriteFolder("a", {k1001, k1002});
        CImageFolderGradingDlg grading;
        ShowModal(grading);
        GradeFolder(grading, "a");
        Press(grading, "1276");
        Press(grading, "1296");
    }

    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
};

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
        std::filesystem::create_directories(frames);
        int frame = 0;
        const cv::Mat desk(480, 640, CV_8UC1, cv::Scalar(40));
        auto hold = [&](const cv::Mat& picture, int count) {
            for (int i = 0; i < count; ++i)
                cv::imwrite(cv::format("%s/%04d.png", frames.c_str(), frame++), picture);
        };
        hold(desk, 10);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            hold(Photo(sheets[i], cv::Size(640, 480), 1 + i), 50);
            hold(desk, 15);
        }
        hold(desk, 100);
        ::setenv("QMK_CAPTURE", ("images:" + (dir.path() / frames / "%04d.png").string()).c_str(), 1);
        CCameraGradingDlg dlg(nullptr, timings);
        ShowModal(dlg);
        Press(dlg, "1046");
        ASSERT_TRUE(RunEventsUntil([&] { return dlg.Engine().cameraRunning(); }, std::chrono::seconds(10)));
        Press(dlg, "1081");
        // Each sheet graded logs its score.
        ASSERT_TRUE(RunEventsUntil([&] { return Occurrences(dlg.LogText(), "得分：") == sheets.size(); },
                                   std::chrono::seconds(60)));
        Press(dlg, "1081");
        messages.answerNext(qmk::MsgResult::Ok);
        Press(dlg, "1295");
        EXPECT_FALSE(dlg.isVisible());
        ::unsetenv("QMK_CAPTURE");
    };
    sitting("first", {k1001, k1002});
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,5.0,A,【C】,【漏选】,D,(A),", "1001,张三,1,10.0,A,B,C,D,AB,"}));
    sitting("second", {k1003, k1002Again});
    EXPECT_EQ(overwrite.asked, 1);
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,", "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,",
                                  "1001,张三,1,10.0,A,B,C,D,AB,"}));

    CCameraGradingDlg dlg(nullptr, timings);
    ShowModal(dlg);
    auto* list = dlg.findChild<QTableWidget*>(QStringLiteral("1013"));
    ASSERT_EQ(list->item(2, 1)->text(), QStringLiteral("1001"));
    window_input::Click(*list->viewport(), list->visualItemRect(list->item(2, 1)).center());
    Press(dlg, "1049");
    messages.answerNext(qmk::MsgResult::Ok);
    Press(dlg, "1295");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,", "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,"}));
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

// 清空 empties the list, not the grade's results: the save keeps the saved rows the list no longer holds,
// below the rows graded since, and the list shows them.
TEST_F(GradeAcrossSessions, ASaveAfterTheListWasClearedKeepsTheSavedRows)
{
    WriteFolder("b", {k1003, k1002Again});
    GradeFirstBatch();
    CImageFolderGradingDlg grading;
    ShowModal(grading);
    Press(grading, "1275");
    GradeFolder(grading, "b");
    Press(grading, "1276");
    EXPECT_EQ(SavedRows(), (Lines{"1002,李四,2,6.0,A,B,C,【漏选】,【漏选】,", "1003,王五,1,4.0,【B】,B,C,【漏选】,【漏选】,",
                                  "1001,张三,1,10.0,A,B,C,D,AB,"}));
    EXPECT_EQ(messages.texts().back().toStdString(), "成绩已保存至：data/初一/" + CalendarDate::Today().Text()
                                                         + "_初一_数学.csv\n共保存3条阅卷记录：本次阅卷2条，保留此前的1条。");
    auto* list = grading.findChild<QTableWidget*>(QStringLiteral("1262"));
    ASSERT_EQ(list->rowCount(), 3);
    Lines shown;
    for (int row = 0; row < list->rowCount(); ++row)
        shown.push_back(list->item(row, 0)->text().toStdString() + " " + list->item(row, 1)->text().toStdString());
    EXPECT_EQ(shown, (Lines{"3 1002", "2 1003", "1 1001"}));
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
