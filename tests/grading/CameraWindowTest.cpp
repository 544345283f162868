// The camera window end to end, offscreen: a stand-in device plays frames of rendered sheets held
// under the camera, and the window grades them into rows, pictures and mark files.
#include "BackupFile.h"
#include "CalendarDate.h"
#include "CameraGradingDlg.h"
#include "CardCatalog.h"
#include "EventLoopTurns.h"
#include "GradingExam.h"
#include "ChooseCameraDlg.h"
#include "FileDialogs.h"
#include "MarkFile.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "RosterFile.h"
#include "ScopedWorkDir.h"
#include "ScriptedCaptureDevice.h"
#include "SheetPicture.h"
#include "SheetRenderer.h"
#include "SheetScene.h"
#include "Sound.h"
#include "Speech.h"
#include "SpreadsheetProbe.h"
#include "TextFile.h"
#include "XlsxContents.h"
#include "PicturePoint.h"
#include "WindowSystemInput.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QHeaderView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include <opencv2/imgcodecs.hpp>

namespace {

// The question the window puts on closing; tests count how often it was recorded to learn how many
// times closing asked.
const char* const kSaveQuestion = "是否保存阅卷结果以便高级成绩分析？保存请点击“确定”。不保存请点击“取消”。";

// One sheet to render: the exam number and the answers keyed by question number. Only the
// questions present are passed to the renderer as marks.
struct Sheet {
    std::string code;
    std::map<int, std::string> answers;
};

// Each test gets its own work directory and an app set up for the "card20h" exam. It also gets
// recorders for messages, speech and sounds, and camera timings that every dialog in the test is
// built with.
class CameraWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpGradingExam(app, "card20h");
        // Hold writes frames by the relative path "frames/..." while QMK_CAPTURE names them under
        // dir.path(), so both must lead to this same folder.
        std::filesystem::create_directories("frames");
        ::setenv("QMK_CAPTURE", ("images:" + (dir.path() / "frames" / "%04d.png").string()).c_str(), 1);
        // Delays of 100 ms for automatic capture and manual re-arming keep the waits in each test
        // short.
        m_timings.autoCaptureMs = 100;
        m_timings.manualRearmMs = 100;
    }
    // Removing the variable keeps one test's capture source from leaking into the next.
    void TearDown() override { ::unsetenv("QMK_CAPTURE"); }

    // Frames of an empty desk, or of `sheet` held under the camera, appended to the stand-in's stream.
    void Hold(const std::optional<Sheet>& sheet, int frames, unsigned seed = 1)
    {
        // A uniform 640 x 480 grey frame at level 40 is the empty desk; a held sheet replaces it
        // with a rendered scene of the same size.
        cv::Mat picture(480, 640, CV_8UC1, cv::Scalar(40));
        if (sheet) {
            // The card comes from the app's layout class, so the rendered sheet matches the exam
            // set up in SetUp.
            const auto card = CreateCard(app.m_strLayoutClass);
            SheetMarks marks;
            marks.examNumber = sheet->code;
            marks.answers = sheet->answers;
            SceneOptions scene;
            scene.pictureSize = cv::Size(640, 480);
            scene.sheetShare = 0.85;
            scene.paperMargin = 0.05;  // the paper around the print, as on any real sheet
            // A slight rotation and perspective are applied, and the seed is passed so each caller
            // can ask for its own scene.
            scene.rotationDegrees = 1.0;
            scene.perspective = 0.03;
            scene.seed = seed;
            picture = PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture;
        }
        // m_frames keeps counting across calls, so successive calls append to one numbered stream.
        // For example, Hold(nullopt, 10) then Hold(A, 50) writes 0000 to 0009 as desk and 0010 to
        // 0059 as sheet A.
        for (int i = 0; i < frames; ++i)
            cv::imwrite(cv::format("frames/%04d.png", m_frames++), picture);
    }

    // Opens the camera and waits until the engine reports it running; the assertion ends only this
    // helper if the wait times out.
    void OpenCamera(CCameraGradingDlg& dlg)
    {
        dlg.OnOpenCamera();
        ASSERT_TRUE(RunEventsUntil([&] { return dlg.Engine().cameraRunning(); }));
    }

    // Clicks the radio button whose object name is the decimal id; the manual-mode tests pass
    // 1021.
    static void SetMode(CCameraGradingDlg& dlg, int id)
    {
        dlg.findChild<QRadioButton*>(QString::number(id))->click();
    }

    // The caption of button 1081 reflects the run: the tests expect 停止阅卷 while grading and 开始阅卷
    // once stopped.
    static QString StartCaption(const CCameraGradingDlg& dlg)
    {
        return dlg.findChild<QPushButton*>(QStringLiteral("1081"))->text();
    }

    // Copies the first `columns` cells of every row, top row first; the default of 5 covers the
    // fixed columns.
    static std::vector<std::vector<std::string>> Rows(const ResultTable& results, int columns = 5)
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < results.rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < columns; ++c)
                rows.back().push_back(results.cell(r, c));
        }
        return rows;
    }

    static std::vector<std::string> Column(const ResultTable& results, int column)
    {
        std::vector<std::string> cells;
        for (int r = 0; r < results.rowCount(); ++r)
            cells.push_back(results.cell(r, column));
        return cells;
    }

    // Counts only exact matches among all recorded message texts.
    int countMessages(const QString& text) const { return static_cast<int>(messages.texts().count(text)); }

    // dir is declared first, so it is constructed before the app and recorders and destroyed after
    // them.
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    qmk::ScopedSpeechRecorder speech;
    qmk::ScopedSoundRecorder sounds;
    CameraTimings m_timings;
    // Number of the next frame Hold writes.
    int m_frames = 0;
};

const Sheet kSheetA{"1001", {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}}};  // 10.0
const Sheet kSheetB{"1002", {{1, "A"}, {2, "C"}, {4, "D"}, {5, "A"}}};             // 2 + 2 + 1 = 5.0
const Sheet kSheetC{"1003", {{1, "B"}, {2, "B"}, {3, "C"}}};                        // 4.0

TEST_F(CameraWindowTest, AutomaticModeGradesEachHeldSheetOnceNewestFirst)
{
    // The desk frames between sheets let the window see each sheet taken away. Frames 0 to 339
    // hold 10 desk, 50 A, 15 desk, 50 B, 15 desk, 50 C and 150 desk frames.
    Hold(std::nullopt, 10);
    Hold(kSheetA, 50, 1);
    Hold(std::nullopt, 15);
    Hold(kSheetB, 50, 2);
    Hold(std::nullopt, 15);
    Hold(kSheetC, 50, 3);
    Hold(std::nullopt, 150);

    // No device is passed, so the frames written above reach the dialog only through QMK_CAPTURE
    // set in SetUp.
    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.show();
    OpenCamera(dlg);
    // The first press starts grading and the second, after three rows, stops it.
    dlg.OnStartStop();
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("停止阅卷"));
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Results().rowCount() == 3; }, std::chrono::seconds(60)));
    dlg.OnStartStop();
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("开始阅卷"));

    using Row = std::vector<std::string>;
    // New rows go on top, so sheet C, graded last with sequence 3, is row 0. The scores match the
    // totals noted beside each sheet.
    EXPECT_EQ(Rows(dlg.Results()), (std::vector<Row>{{"3", "1003", "王五", "1", "4.0"},
                                                      {"2", "1002", "李四", "2", "5.0"},
                                                      {"1", "1001", "张三", "1", "10.0"}}));
    // Label 1057 shows the number of graded rows.
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("1057"))->text(), QStringLiteral("3"));
    for (const char* code : {"1001", "1002", "1003"}) {
        // Each graded exam number leaves a sheet picture and a mark file under the grade.
        EXPECT_TRUE(std::filesystem::exists(*qmk::SheetPicturePath(kGrade, code))) << code;
        EXPECT_TRUE(std::filesystem::exists(*qmk::MarkFilePath(kGrade, code))) << code;
    }
    EXPECT_TRUE(std::filesystem::exists("interrupt.bak"));  // after row 2, interval 2
    // The frame is 640 pixels wide and the sheet fills 0.85 of the scene, so the measured
    // reference width is expected to exceed 250.
    EXPECT_GT(dlg.ReferenceSize().width, 250);
    // Log lines end in \r\n.
    EXPECT_NE(dlg.LogText().find("◆考号：1001；得分：10.0\r\n"), std::string::npos) << dlg.LogText();

    // Sorting: the first score press sorts high to low, the second low to high; a 考号 header click
    // then sorts by number ascending.
    dlg.OnSortByScore();
    EXPECT_EQ(Column(dlg.Results(), 4), (std::vector<std::string>{"10.0", "5.0", "4.0"}));
    dlg.OnSortByScore();
    EXPECT_EQ(Column(dlg.Results(), 4), (std::vector<std::string>{"4.0", "5.0", "10.0"}));
    // Column 1 holds the exam number.
    dlg.OnColumnClick(1);
    EXPECT_EQ(Column(dlg.Results(), 1), (std::vector<std::string>{"1001", "1002", "1003"}));

    // The stream ends after its last frame: the device is reported lost and may be opened again.
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().captureThreadActive(); }, std::chrono::seconds(60)));
    // The end of the frame stream is reported once with the device-busy text, and the open failure
    // comes last.
    EXPECT_EQ(countMessages(QStringLiteral("视频设备好像已经被占用或打开，请关闭其他打开视频设备的软件再试。")), 1);
    EXPECT_EQ(messages.texts().back(), QStringLiteral("摄像头打开失败!"));
    // Button 1046 is enabled again, so the camera can be reopened.
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1046"))->isEnabled());
    EXPECT_EQ(dlg.Results().rowCount(), 3);

    // Closing asks whether to save. Esc on the question goes back to the window with every row, the
    // camera and grading usable again; Cancel then closes and saves nothing.
    messages.answerNext(qmk::MsgResult::Dismissed);
    // Button 1295 closes the window; the recorder answers the save question as dismissed.
    dlg.findChild<QPushButton*>(QStringLiteral("1295"))->click();
    EXPECT_EQ(countMessages(QString::fromUtf8(kSaveQuestion)), 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Results().rowCount(), 3);
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1046"))->isEnabled());
    // The reopened camera starts its capture thread again before the second close.
    dlg.OnOpenCamera();
    EXPECT_TRUE(dlg.Engine().captureThreadActive());
    // This time the save question is answered with Cancel.
    messages.answerNext(qmk::MsgResult::Cancel);
    dlg.findChild<QPushButton*>(QStringLiteral("1295"))->click();
    EXPECT_EQ(countMessages(QString::fromUtf8(kSaveQuestion)), 2);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.Engine().threadsEnded());
    // Nothing was saved, so no result.csv exists under data/ for the grade.
    EXPECT_FALSE(std::filesystem::exists(std::string("data/") + kGrade + "/result.csv"));
}

TEST_F(CameraWindowTest, ACameraLostDuringGradingEndsTheRun)
{
    // Only sheet frames are held, with no desk frames after them, so the stream ends while grading
    // runs.
    Hold(kSheetA, 40, 1);
    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.show();
    OpenCamera(dlg);
    dlg.OnStartStop();
    ASSERT_EQ(StartCaption(dlg), QStringLiteral("停止阅卷"));

    // The stream ends under the running grading: the run stops with it, so the teacher can sort and save
    // without opening the camera again, and the preview no longer shows the last frame.
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().captureThreadActive(); }, std::chrono::seconds(60)));
    // An extra 50 ms lets events queued by the thread's end reach the window before its state is
    // checked.
    RunEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("开始阅卷"));
    // Button 1092 is usable once the run has stopped.
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1092"))->isEnabled());
    EXPECT_NE(dlg.LogText().find("◆停止阅卷\r\n"), std::string::npos);
    // With the camera lost, starting again asks to open it and leaves the caption unchanged.
    dlg.OnStartStop();
    EXPECT_EQ(countMessages(QStringLiteral("请先打开摄像头")), 1);
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("开始阅卷"));
}

TEST_F(CameraWindowTest, ManualModeGradesExactlyOneSheetPerStart)
{
    Hold(std::nullopt, 20);
    // Sheet B stays under the camera for 400 frames, long after it is graded, so a second row
    // would appear if one start graded more than once.
    Hold(kSheetB, 400, 4);

    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.setWindowModality(Qt::ApplicationModal); // as the main window runs it
    dlg.show();
    OpenCamera(dlg);
    SetMode(dlg, 1021);
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1118"))); // the graded sheet shown
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1121"))); // and corrected by clicks
    ASSERT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("1118"))->isChecked());
    ASSERT_TRUE(dlg.findChild<QCheckBox*>(QStringLiteral("1121"))->isChecked());
    dlg.OnStartStop();
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Results().rowCount() == 1; }));
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().manualRunActive(); }));
    // 400 ms is well past manualRearmMs of 100, and the row count must still be 1.
    RunEventsFor(std::chrono::milliseconds(400));
    EXPECT_EQ(dlg.Results().rowCount(), 1);
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kExamNumber), "1002");
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("开始阅卷"));
    EXPECT_FALSE(dlg.IsGrading());
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1093"))->isEnabled());  // the idle group is back

    // With 1121 ticked, a click through the window system on the graded sheet's filled 1A clears it.
    qmk::ImageWindow* analysis = qmk::ImageWindow::Find(CCameraGradingDlg::kSheetWindow);
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->parentWidget(), &dlg);
    // Finds mark point nCode 11, filled because sheet B answers question 1 with A.
    const auto cell = std::find_if(app.m_aMarkPoint.begin(), app.m_aMarkPoint.end(),
                                   [](const MarkPoint& mark) { return mark.nCode == 11; });
    ASSERT_NE(cell, app.m_aMarkPoint.end());
    ASSERT_TRUE(cell->bFilled);
    // Clicks the centre of the cell's box, mapped from picture pixels to window coordinates. For
    // example, x1 = 100 and x2 = 120 give 110.
    window_input::Click(*analysis, AtPicturePixel(*analysis, (cell->x1 + cell->x2) / 2, (cell->y1 + cell->y2) / 2));
    // Clearing the only mark of question 1 marks it 【漏选】. The score falls from 5.0 to 3.0, since
    // question 1 gave 2 of sheet B's 2 + 2 + 1.
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kFirstQuestion), "【漏选】");
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kScore), "3.0");
    dlg.close();
}

// A list of as many rows as a grade has students takes no further sheet, even where 忽略考号 checks no
// duplicate: the window says so, ends the run and keeps every row.
TEST_F(CameraWindowTest, AListAtAGradesStudentsTakesNoFurtherSheetAndSaysSo)
{
    ResultTable earlier;
    earlier.setTitles(ResultTable::TitlesForKey(app));
    // Each row is inserted at the top, so its cells are written at row 0. All rows carry the
    // number XXXX, and the restored list is expected to hold 1999 of them.
    for (int row = 1; row <= CQMKApp::kMaxStudents; ++row) {
        earlier.insertTopRow();
        earlier.setCell(0, ResultTable::kSequence, std::to_string(row));
        earlier.setCell(0, ResultTable::kExamNumber, "XXXX");
    }
    // The backup is written in GBK lines from the rows just built.
    ASSERT_TRUE(qmk::WriteFileAtomically("interrupt.bak", qmk::JoinGbkLines(BackupFileLines(app, earlier))));
    // The [LastTime] section gives the grade, subject and card type the window reads on opening.
    ASSERT_TRUE(qmk::WriteFileAtomically(
        "qmk.ini", qmk::JoinGbkLines({"[LastTime]", "grade=初一", "subject=数学", "cardtype=20题答题卡横选"})));
    Hold(std::nullopt, 20);
    Hold(kSheetB, 400, 4);

    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.show();
    // The backup is restored before the camera is opened, so the list is already full when grading
    // starts.
    dlg.OpenBackup("interrupt.bak");
    ASSERT_EQ(dlg.Results().rowCount(), 1999);
    OpenCamera(dlg);
    SetMode(dlg, 1021);
    window_input::Tick(*dlg.findChild<QCheckBox*>(QStringLiteral("1140")));
    dlg.OnStartStop();
    // The refusal names the 1999-row limit and says the sheet was not recorded.
    const QString full = QStringLiteral("阅卷记录已达1999条，不能再增加，本张答题卡未记录");
    ASSERT_TRUE(RunEventsUntil([&] { return countMessages(full) == 1; }));
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().manualRunActive(); }));
    // Both the table and label 1057 stay at 1999.
    EXPECT_EQ(dlg.Results().rowCount(), 1999);
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("1057"))->text(), QStringLiteral("1999"));
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("开始阅卷"));
    EXPECT_FALSE(dlg.IsGrading());
}

TEST_F(CameraWindowTest, ClosingDuringGradingJoinsEveryThread)
{
    Hold(std::nullopt, 5);
    // 2000 frames of sheet A keep capture running, so the close comes while the capture thread is
    // live.
    Hold(kSheetA, 2000, 5);

    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.show();
    OpenCamera(dlg);
    dlg.OnStartStop();
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Results().rowCount() == 1; }));
    QTest::keyClick(&dlg, Qt::Key_Escape);  // Escape never closes the window
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();  // the close box asks like the other ways of closing
    EXPECT_FALSE(dlg.isVisible());
    // Closing leaves the dialog rejected, and by then every engine thread has ended and the camera
    // is stopped.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.Engine().threadsEnded());
    EXPECT_FALSE(dlg.Engine().cameraRunning());
    // The save question was asked once, on the one close that took effect.
    EXPECT_EQ(countMessages(QString::fromUtf8(kSaveQuestion)), 1);
}

// A camera read that hangs, as a camera's read may wait out its select time-out, holds the capture
// thread while the window goes, closed or destroyed unclosed: the window waits for the thread with its
// event loop asleep but for what comes, rather than turning it to look whether the thread has ended.
TEST_F(CameraWindowTest, GoingWaitsForAHangingReadWithoutSpinning)
{
    // The window is taken away in two ways: closed, or destroyed without closing by resetting its
    // pointer.
    const struct {
        const char* how;
        std::function<void(std::unique_ptr<CCameraGradingDlg>&)> go;
    } ways[] = {
        {"closed", [](std::unique_ptr<CCameraGradingDlg>& dlg) { dlg->close(); }},
        {"destroyed", [](std::unique_ptr<CCameraGradingDlg>& dlg) { dlg.reset(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        auto device = std::make_unique<ScriptedCaptureDevice>();
        // A reference is kept before the device is moved into the dialog, so its read time can be
        // changed afterwards.
        ScriptedCaptureDevice& camera = *device;
        auto dlg = std::make_unique<CCameraGradingDlg>(nullptr, m_timings, std::move(device));
        dlg->show();
        OpenCamera(*dlg);
        // From now on each read takes 600 ms.
        camera.readMs = 600;
        // Waiting for the frame count to pass its value here ensures a slow read is under way when
        // the window goes.
        const int begun = camera.frames;
        ASSERT_TRUE(RunEventsUntil([&] { return camera.frames > begun; }));  // a read that hangs has begun
        int turns = 0;
        // Every wake of the event dispatcher during the going is counted. Checking the thread
        // repeatedly over about 600 ms would wake it far more often than the 30 allowed.
        const QMetaObject::Connection counting = QObject::connect(
            QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++turns; });
        way.go(dlg);
        QObject::disconnect(counting);
        std::cout << way.how << ": the event loop turned " << turns << " times while the read hung\n";
        EXPECT_LT(turns, 30);
        // After reset() the pointer is null, so only the closed case is checked here.
        if (dlg) {
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_TRUE(dlg->Engine().threadsEnded());
        }
    }
}

TEST_F(CameraWindowTest, WithoutAGradeTheWindowOpensLocked)
{
    // With no grade, opening reports a single message. It disables start with a caption asking for
    // the answers and shows only the 5 fixed columns.
    app.m_strGrade.clear();
    CCameraGradingDlg dlg(nullptr, m_timings);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请先录入本次阅卷的年级、科目和标准答案")});
    const auto* start = dlg.findChild<QPushButton*>(QStringLiteral("1081"));
    EXPECT_EQ(start->text(), QStringLiteral("请先录入标准答案"));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(dlg.Results().columnCount(), 5);
}

TEST_F(CameraWindowTest, AnUnreadableRosterIsReportedAndTheOpeningGoesOn)
{
    // Removing StudentInfo makes the roster unreadable. The error is reported, the student count
    // stays 0, and the window still opens with start enabled.
    std::filesystem::remove_all("StudentInfo");
    CCameraGradingDlg dlg(nullptr, m_timings);
    EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(qmk::RosterReadError(kGrade))});
    EXPECT_EQ(dlg.m_nStudentCount, 0);
    // The card's 5 questions add five columns to the 5 fixed ones.
    EXPECT_EQ(dlg.Results().columnCount(), 10);  // the five fixed columns and one per question
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1081"))->isEnabled());
}

TEST_F(CameraWindowTest, TheFinderChoiceIsStoredAndSelectedAgain)
{
    {
        // The first dialog is destroyed at the end of this block, so the second one must read the
        // choice back from storage.
        CCameraGradingDlg dlg(nullptr, m_timings);
        auto* finders = dlg.findChild<QComboBox*>(QStringLiteral("1247"));
        EXPECT_EQ(finders->currentIndex(), -1);  // [Algo] missing
        finders->setCurrentIndex(2);
        // Emitting activated stands for the user's pick, which setCurrentIndex alone does not
        // signal.
        emit finders->activated(2);
    }
    CCameraGradingDlg dlg(nullptr, m_timings);
    EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("1247"))->currentText(), QStringLiteral("封闭域算法（单算法）"));
}

TEST_F(CameraWindowTest, StartWithoutCameraAsksToOpenIt)
{
    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.OnStartStop();
    EXPECT_EQ(messages.texts().back(), QStringLiteral("请先打开摄像头"));
    // The caption stays 开始/停止 rather than changing to 开始阅卷.
    EXPECT_EQ(StartCaption(dlg), QStringLiteral("开始/停止"));
}

TEST(ChooseCameraDlg, ListsNamesSortedAndAnswersTheEnumerationIndex)
{
    qmk::ScopedMessageRecorder messages;
    // The names are given in enumeration order, Zeta cam at 0 and Alpha cam at 1, and the list
    // shows them sorted.
    CChooseCameraDlg chooser(nullptr, {"Zeta cam", "Alpha cam"});
    auto* list = chooser.findChild<QListWidget*>(QStringLiteral("1120"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alpha cam"));
    chooser.show();
    // With no row selected, OK neither closes the chooser nor sets an index.
    chooser.OnOK();  // nothing selected: the chooser stays open
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.chosenIndex(), -1);
    list->setCurrentRow(0);
    chooser.OnOK();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    // Row 0, Alpha cam, answers its enumeration index 1.
    EXPECT_EQ(chooser.chosenIndex(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CameraWindowTest, CancellingTheChooserOpensNoDevice)
{
    Hold(std::nullopt, 50);
    ::setenv("QMK_CAPTURE", ("images:frames/%04d.png;images:" + (dir.path() / "frames" / "%04d.png").string()).c_str(), 1);
    CCameraGradingDlg dlg(nullptr, m_timings);
    std::vector<int> offered;
    // Every 10 ms the timer looks for the chooser IDD173 as the active modal widget. When it finds
    // it, it records how many entries are listed and presses Escape.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QStringLiteral("IDD173")) {
            offered.push_back(modal->findChild<QListWidget*>(QStringLiteral("1120"))->count());
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    escape.start(10);
    dlg.OnOpenCamera();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.Engine().captureThreadActive(); }));
    // The chooser appeared exactly once with two entries; cancelling it leaves the camera closed
    // and button 1046 usable.
    EXPECT_EQ(offered, std::vector<int>{2});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("摄像头打开失败!")});
    EXPECT_FALSE(dlg.Engine().cameraRunning());
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("1046"))->isEnabled());
}

} // namespace

TEST_F(CameraWindowTest, TheScoreReportIsRefusedWhileGradingAndWrittenAfter)
{
    Hold(std::nullopt, 10);
    Hold(kSheetA, 50, 1);
    // 2000 desk frames keep capture running while grading continues after the first row.
    Hold(std::nullopt, 2000);

    CCameraGradingDlg dlg(nullptr, m_timings);
    dlg.show();
    OpenCamera(dlg);
    dlg.OnStartStop();
    ASSERT_TRUE(RunEventsUntil([&] { return dlg.Results().rowCount() == 1 && dlg.IsGrading(); },
                               std::chrono::seconds(60)));

    std::vector<qmk::SpreadsheetProgram> probed;
    // This probe refuses every spreadsheet program and records each one asked.
    qmk::ScopedSpreadsheetProbe noProgram([&](qmk::SpreadsheetProgram program) {
        probed.push_back(program);
        return false;
    });
    qmk::ScopedFileDialogRecorder files;
    // Export and resume belong to the idle group; the export handler refuses on its own too.
    auto* exportReport = dlg.findChild<QPushButton*>(QStringLiteral("1106"));
    auto* openBackup = dlg.findChild<QPushButton*>(QStringLiteral("1107"));
    EXPECT_FALSE(exportReport->isEnabled());
    EXPECT_FALSE(openBackup->isEnabled());
    // The handler is called directly, bypassing the disabled button. It refuses in the log without
    // probing programs or opening a file dialog.
    dlg.ChooseExportTarget();
    const std::string& log = dlg.LogText();
    EXPECT_TRUE(log.ends_with("请先停止阅卷\r\n")) << log;
    EXPECT_TRUE(probed.empty());
    EXPECT_TRUE(files.requests().empty());
    dlg.OnStartStop();
    ASSERT_FALSE(dlg.IsGrading());
    EXPECT_TRUE(exportReport->isEnabled());
    EXPECT_TRUE(openBackup->isEnabled());

    // No spreadsheet program: the notice, then CSV text; with 1032 unticked the chooser starts empty.
    auto* reportName = dlg.findChild<QCheckBox*>(QStringLiteral("1032"));
    reportName->setChecked(false);
    // The dialog answers "scores", and the extension follows the chosen format, here .csv.
    files.answerNext(QStringLiteral("scores"));
    // Messages are compared from this index on, so only those raised by the export count.
    const qsizetype before = messages.texts().size();
    exportReport->click();
    EXPECT_EQ(messages.texts().mid(before), (QStringList{QStringLiteral("Excel创建失败，自动启用csv格式成绩报表"),
                                                         QStringLiteral("报表已另存至：scores.csv")}));
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].initialPath, QString());
    // The report title joins today's date, grade and subject with underscores.
    const std::string title = CalendarDate::Today().Text() + "_初一_数学";
    const char* const stars = "★★★★★★★★★★★★★★★★★★★";
    // One graded sheet of 10.0 gives an average of 10.00. Sheet A answers all five questions
    // correctly, so each rate is 100.0%.
    std::vector<std::string> lines{title, "", "考号,姓名,班级,客观题分数,主观题分数,总分", "1001,张三,1,10.0", stars,
                                   "这次考试的年级平均分是：10.00", stars};
    for (int q = 1; q <= 5; ++q)
        lines.push_back("第" + std::to_string(q) + "题的正答率为：100.0%。");
    EXPECT_EQ(qmk::ReadFileBytes("scores.csv"), qmk::JoinGbkLines(lines));

    // With the built-in writer and 1032 ticked, the chooser proposes the exam text.
    probed.clear();
    {
        // Only the first program is accepted, and probed shows no program was asked after it.
        qmk::ScopedSpreadsheetProbe builtIn([&](qmk::SpreadsheetProgram program) {
            probed.push_back(program);
            return program == qmk::SpreadsheetProgram::First;
        });
        reportName->setChecked(true);
        files.answerNext(QStringLiteral("scores"));
        exportReport->click();
    }
    EXPECT_EQ(probed, std::vector<qmk::SpreadsheetProgram>{qmk::SpreadsheetProgram::First});
    EXPECT_EQ(files.requests().back().initialPath, QString::fromStdString(title));
    EXPECT_EQ(messages.texts().back(), QStringLiteral("报表已另存至：scores.xlsx"));
    // The workbook keeps the title in A1 and the student row in row 3, and A10 holds the last rate
    // line.
    const std::optional<xlsx::Sheet> sheet = xlsx::Read("scores.xlsx");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text("A1"), title);
    EXPECT_EQ(sheet->cells.at("A1").horizontal, "left");
    EXPECT_EQ(sheet->text("A3"), "1001");
    EXPECT_EQ(sheet->text("D3"), "10.0");
    EXPECT_EQ(sheet->text("A10"), "第5题的正答率为：100.0%。");
}
