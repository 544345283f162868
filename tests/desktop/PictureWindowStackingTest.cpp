// The picture windows on a real desktop: each names its owner to the window manager, which keeps it
// above the owner when the teacher clicks the owner and while the owner asks a question; each lies inside
// the work area; the ones the teacher only looks at leave the list the teacher works in visible and the
// keyboard in the owner.
#include "GradingExamDesktop.h"

#include "CameraGradingDlg.h"
#include "CardCatalog.h"
#include "EnterKeyFilter.h"
#include "EventLoopTurns.h"
#include "Gbk.h"
#include "ImageFolderGradingDlg.h"
#include "ImageWindow.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "RegionSelectionWindow.h"
#include "ResultCorrectDlg.h"
#include "SheetRenderer.h"
#include "SheetScene.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>

using desktop_checks::ExpectAboveTheOwnerUnderItsQuestion;
using desktop_checks::ExpectInsideTheWorkArea;
using desktop_checks::ExpectOwnedAndAboveItsOwner;
using desktop_checks::ExpectTheKeyboardIn;
using desktop_checks::FrameOnceManaged;
using desktop_checks::Keyboard;
using qmk::ImageWindow;

namespace {

// Sheet 1001 of the grading exam, filled in, as a camera or a phone sees it.
cv::Mat HeldSheet(const CQMKApp& app, cv::Size pictureSize)
{
    const auto card = CreateCard(app.m_strLayoutClass);
    SheetMarks marks;
    marks.examNumber = "1001";
    marks.answers = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "AB"}};
    SceneOptions scene;
    scene.pictureSize = pictureSize;
    scene.sheetShare = 0.85;
    scene.paperMargin = 0.05;
    scene.rotationDegrees = 1.0;
    return PlaceInScene(RenderSheet(*card, marks, RenderOptions{}).image, scene).picture;
}

// Each grading window runs modally over the main window, as the main window's menu runs it: the window
// manager sees a modal dialog of the main window, whose picture windows are its own dialogs.
class PictureWindowStacking : public GradingExamDesktop {
protected:
    // The folder window grades one held sheet from pics/, and so shows it in its sheet window.
    void GradeTheFolder(CImageFolderGradingDlg& folder)
    {
        std::filesystem::create_directories("pics");
        cv::imwrite("pics/01.jpg", HeldSheet(app, {1200, 1600}));
        folder.setWindowModality(Qt::ApplicationModal);
        folder.show();
        ExpectInsideTheWorkArea(Desktop(), folder); // settled where it stays before its pictures open
        folder.m_strFolder = "pics";
        folder.OnFindImages();
        folder.OnStartGrading();
        ASSERT_TRUE(RunEventsUntil([&] { return !folder.IsGrading(); }, std::chrono::seconds(60)));
        ASSERT_EQ(folder.Results().rowCount(), 1);
    }

    // The camera windows made from now on see a held sheet.
    void HoldASheetUnderTheCamera()
    {
        std::filesystem::create_directories("frames");
        const cv::Mat held = HeldSheet(app, {640, 480});
        for (int frame = 0; frame < 400; ++frame)
            cv::imwrite(cv::format("frames/%04d.png", frame), held);
        ::setenv("QMK_CAPTURE", ("images:" + (dir.path() / "frames" / "%04d.png").string()).c_str(), 1);
    }

    // The camera window with its camera open; the mode and the check boxes are left to the test.
    void OpenTheCamera(CCameraGradingDlg& camera)
    {
        camera.setWindowModality(Qt::ApplicationModal);
        camera.show();
        ExpectInsideTheWorkArea(Desktop(), camera); // settled where it stays before its pictures open
        camera.OnOpenCamera();
        ASSERT_TRUE(RunEventsUntil([&] { return camera.Engine().cameraRunning(); }));
    }

    void TearDown() override { ::unsetenv("QMK_CAPTURE"); }

    qmk::ScopedMessageRecorder messages;
};

} // namespace

TEST_F(PictureWindowStacking, TheCorrectionPictureStaysAboveTheCorrectionWindow)
{
    dir.write("data/初一/result.csv", qmk::ToGbk("考号,姓名,班级,总分,第1题,\r\n1001,张三,1,2.0,A,\r\n"));
    dir.write("data/初一/LastExamKeys.csv", qmk::ToGbk("2024年-3月-8号,初一,数学\r\n1,A,单选,2.0\r\n"));
    dir.write("data/初一/bmps/1001.qmk", "11,1,10,10,20,20,1\r\r\n");
    cv::imwrite("data/初一/bmps/1001.bmp", cv::Mat(1754, 1240, CV_8UC3, cv::Scalar::all(255))); // an A4 scan
    qmk::ProfileFile("qmk.ini").write("LastTime", "grade", "初一");

    CResultCorrectDlg correction(&mainWindow);
    correction.setWindowModality(Qt::ApplicationModal); // as the main window's menu runs it
    correction.show();
    ExpectInsideTheWorkArea(Desktop(), correction); // settled where it stays before its pictures open
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ImageWindow* viewer = ImageWindow::Find(CResultCorrectDlg::kViewerWindow);
        if (checked || !viewer || !viewer->isVisible())
            return;
        checked = true;
        ExpectOwnedAndAboveItsOwner(Desktop(), *viewer, correction, Keyboard::GoesToThePicture); // Enter, Esc
        ImageWindow::Destroy(CResultCorrectDlg::kViewerWindow); // ends the run
    });
    poll.start(10);
    correction.OnStartCorrection();
    EXPECT_TRUE(checked);
    correction.m_bSaved = true;
}

TEST_F(PictureWindowStacking, TheFolderWindowsPicturesStayAboveItBesideItsLists)
{
    CImageFolderGradingDlg folder(&mainWindow);
    GradeTheFolder(folder);
    auto* images = folder.findChild<QTableWidget*>(QStringLiteral("1257"));
    auto* results = folder.findChild<QTableWidget*>(QStringLiteral("1262"));

    // Shown by the run for every sheet graded.
    ImageWindow* graded = ImageWindow::Find(CImageFolderGradingDlg::kSheetWindow);
    ASSERT_TRUE(graded);
    ExpectOwnedAndAboveItsOwner(Desktop(), *graded, folder, Keyboard::StaysWithTheOwner, results);

    folder.OnResultDblClk(0);
    ImageWindow* analysis = ImageWindow::Find(CImageFolderGradingDlg::kAnalysisWindow);
    ASSERT_TRUE(analysis);
    ExpectOwnedAndAboveItsOwner(Desktop(), *analysis, folder, Keyboard::StaysWithTheOwner, results);

    folder.OnImageDblClk(0);
    ASSERT_TRUE(RunEventsUntil([] { return ImageWindow::Exists(RegionSelectionWindow::kName); },
                               std::chrono::seconds(30)));
    ImageWindow* region = ImageWindow::Find(RegionSelectionWindow::kName);
    ExpectOwnedAndAboveItsOwner(Desktop(), *region, folder, Keyboard::StaysWithTheOwner, images);

    // The clicks on the folder window brought its pictures back above it in the order the teacher opened
    // and clicked them: the sheet graded first at the bottom, the region window clicked last on top.
    desktop_checks::SettleWithWindowManager(Desktop());
    EXPECT_TRUE(desktop_checks::Above(Desktop(), *analysis, *graded))
        << desktop_checks::Named(*graded) << " went over " << desktop_checks::Named(*analysis)
        << " at a click on the folder window";
    EXPECT_TRUE(desktop_checks::Above(Desktop(), *region, *analysis))
        << desktop_checks::Named(*analysis) << " went over " << desktop_checks::Named(*region)
        << " at a click on the folder window";
    folder.OnSaveResults();
    folder.close();
}

// 导出报表 asks where to save the report with a file dialog of the folder window.
TEST_F(PictureWindowStacking, TheFolderWindowsPicturesStayAboveItUnderItsSaveAsDialog)
{
    CImageFolderGradingDlg folder(&mainWindow);
    GradeTheFolder(folder);
    folder.OnResultDblClk(0);
    folder.OnImageDblClk(0);
    ASSERT_TRUE(RunEventsUntil([] { return ImageWindow::Exists(RegionSelectionWindow::kName); },
                               std::chrono::seconds(30)));
    std::vector<const QWidget*> pictures;
    const QString names[] = {CImageFolderGradingDlg::kSheetWindow, CImageFolderGradingDlg::kAnalysisWindow,
                             RegionSelectionWindow::kName};
    for (const QString& name : names) {
        pictures.push_back(ImageWindow::Find(name));
        ASSERT_TRUE(FrameOnceManaged(Desktop(), *pictures.back())) << name.toStdString() << " was never framed";
    }

    const auto* exportReport = folder.findChild<QPushButton*>(QStringLiteral("1277"));
    const QPoint at = exportReport->mapToGlobal(exportReport->rect().center());
    ASSERT_FALSE(desktop_checks::CoveredAbove(Desktop(), folder, at)) << "a picture window covers 导出报表";
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* saveAs = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (checked || !saveAs || !saveAs->isVisible())
            return;
        checked = true;
        EXPECT_EQ(saveAs->windowTitle(), QStringLiteral("另存为"));
        ExpectAboveTheOwnerUnderItsQuestion(Desktop(), pictures, folder, *saveAs);
        saveAs->reject();
    });
    poll.start(10);
    Desktop().Click(at);
    EXPECT_TRUE(RunEventsUntil([&] { return checked && QApplication::activeModalWidget() == &folder; },
                               std::chrono::seconds(30)))
        << "导出报表 asked nothing";
    poll.stop();

    // Once the dialog is gone the keyboard is back in the folder window, its pictures above it.
    ExpectTheKeyboardIn(Desktop(), folder);
    for (const QWidget* picture : pictures)
        EXPECT_TRUE(desktop_checks::Above(Desktop(), *picture, folder)) << desktop_checks::Named(*picture);
    folder.OnSaveResults();
    folder.close();
}

TEST_F(PictureWindowStacking, TheCameraWindowsGradedSheetStaysAboveItBesideItsList)
{
    HoldASheetUnderTheCamera();
    CameraTimings timings;
    timings.manualRearmMs = 100;
    CCameraGradingDlg camera(&mainWindow, timings);
    OpenTheCamera(camera);
    camera.findChild<QRadioButton*>(QStringLiteral("1021"))->click();  // manual: one sheet per start
    camera.findChild<QCheckBox*>(QStringLiteral("1118"))->click();     // the graded sheet shown
    camera.OnStartStop();
    ASSERT_TRUE(RunEventsUntil([&] { return camera.Results().rowCount() == 1; }));
    ASSERT_TRUE(RunEventsUntil([&] { return !camera.Engine().manualRunActive(); }));

    ImageWindow* graded = ImageWindow::Find(CCameraGradingDlg::kSheetWindow);
    ASSERT_TRUE(graded);
    ExpectOwnedAndAboveItsOwner(Desktop(), *graded, camera, Keyboard::StaysWithTheOwner,
                                camera.findChild<QTableWidget*>(QStringLiteral("1013")));
    camera.OnSaveResults();
    camera.close();
}

// The teacher stops automatic grading with Enter, typed while the graded sheet has just appeared.
TEST_F(PictureWindowStacking, EnterStopsGradingInTheCameraWindowOnceItsGradedSheetAppears)
{
    EnterKeyFilter enterKey; // as the program installs it at start-up
    qApp->installEventFilter(&enterKey);
    HoldASheetUnderTheCamera();
    CameraTimings timings;
    timings.framePauseMs = 100; // the held sheet stays under the camera for 40 s
    CCameraGradingDlg camera(&mainWindow, timings);
    OpenTheCamera(camera);
    auto* startStop = camera.findChild<QPushButton*>(QStringLiteral("1081"));
    camera.findChild<QCheckBox*>(QStringLiteral("1118"))->click(); // the graded sheet shown
    startStop->click();                                            // automatic grading
    ASSERT_EQ(startStop->text(), QStringLiteral("停止阅卷"));
    ASSERT_TRUE(RunEventsUntil([&] { return camera.Results().rowCount() == 1; }));
    ImageWindow* graded = ImageWindow::Find(CCameraGradingDlg::kSheetWindow);
    ASSERT_TRUE(graded);
    ASSERT_TRUE(FrameOnceManaged(Desktop(), *graded)) << "the graded sheet was never framed";

    ExpectTheKeyboardIn(Desktop(), camera);
    ASSERT_TRUE(camera.Engine().cameraRunning() && startStop->text() == QStringLiteral("停止阅卷"))
        << "grading ended before Enter";
    Desktop().PressKey(0xff0d); // XK_Return
    EXPECT_TRUE(RunEventsUntil([&] { return startStop->text() == QStringLiteral("开始阅卷"); },
                               desktop_checks::kAnswer))
        << "Enter did not stop grading";
    camera.OnSaveResults();
    camera.close();
}
