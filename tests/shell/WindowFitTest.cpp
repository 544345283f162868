// On a 1280×800 screen every window opens whole: nothing cut off at the screen's edge or under a panel,
// no column hidden, and every picture window in front of the window it belongs to.
#include "AnswerKeyStep2Dlg.h"
#include "CameraGradingDlg.h"
#include "Commands.h"
#include "DuplicateCodeDlg.h"
#include "EventLoopTurns.h"
#include "Gbk.h"
#include "ImageFolderGradingDlg.h"
#include "ImageWindow.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "ResultCorrectDlg.h"
#include "ResultTable.h"
#include "ScopedWorkDir.h"
#include "SheetAnalysisWindow.h"
#include "SubjectiveGradingDlg.h"
#include "UnknownCodeDlg.h"
#include "WindowPlacement.h"
#include "WindowStates.h"
#include "WindowSystemInput.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <opencv2/imgcodecs.hpp>

#include <functional>
#include <memory>

namespace {

// What the window manager's title bar and a panel take from the screen's height.
constexpr int kDesktopHeight = 40;

// The available area less kDesktopHeight. On a 1280×800 screen whose available area is the whole
// screen, this is 1280×760.
QSize Room()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    return {screen.width(), screen.height() - kDesktopHeight};
}

// Both width and height must fit.
bool Fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// A white grey 480×300 card picture handed to the number dialogs.
const cv::Mat kCard(300, 480, CV_8UC1, cv::Scalar(255));

// The laptop's screen with a 32-pixel panel along its bottom.
const QRect kFreeArea(0, 0, 1280, 768);

// A scanned A4 sheet at 150 dpi: taller than any laptop's screen.
const cv::Mat kScan(1754, 1240, CV_8UC3, cv::Scalar::all(255));

// The whole frame must lie inside the 1280×768 free area. The window's transient parent must be
// the owner's window, which keeps it in front of that window.
void ExpectInFrontOfItsOwnerAndInside(const QWidget& window, const QWidget& owner)
{
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(kFreeArea.contains(frame)) << window.windowTitle().toStdString() << " at " << frame.x() << ","
                                           << frame.y() << " " << frame.width() << "×" << frame.height();
    ASSERT_TRUE(window.windowHandle());
    EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle()) << window.windowTitle().toStdString();
}

// A window placed where the last window opened in a test report: near the screen's bottom right.
void PlaceNearTheBottomRight(QWidget& window)
{
    // From (760,340) only 520×428 is left to the free area's corner, so a picture window opened at
    // its owner's place would spill over unless it is moved.
    window.move(760, 340);
    window.show();
    // Geometry is only real once the window is exposed.
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(window); }));
}

} // namespace

TEST(WindowFit, TheScreenIsALaptopScreen)
{
    // The other tests' numbers assume a 1280×800 screen.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 800));
}

TEST(WindowFit, EveryWindowOpensWithinTheScreen)
{
    ScopedWorkDir dir;
    CQMKApp app;
    // Answers the messages these windows raise when no exam is set up.
    qmk::ScopedMessageRecorder messages; // windows opened without an exam say so
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows{
        {"camera grading", [] { return std::make_unique<CCameraGradingDlg>(); }},
        {"image folder grading", [] { return std::make_unique<CImageFolderGradingDlg>(); }},
        {"answer key step 2", [] { return std::make_unique<CAnswerKeyStep2Dlg>(); }},
        {"unknown number", [] { return std::make_unique<CUnknownCodeDlg>(nullptr, "1234", kCard); }},
        {"repeated number", [] { return std::make_unique<CDuplicateCodeDlg>(nullptr, DuplicateCode{"1234", "1", 0}, kCard); }},
        {"correction", [] { return std::make_unique<CResultCorrectDlg>(); }},
        {"essay grading", [] { return std::make_unique<CSubjectiveGradingDlg>(); }},
    };
    for (const auto& [name, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        // Both the minimum and the preferred size must fit the room.
        EXPECT_TRUE(Fits(window->minimumSizeHint(), Room())) << name << " needs at least " << window->minimumSizeHint().width()
                                                              << "×" << window->minimumSizeHint().height();
        EXPECT_TRUE(Fits(window->sizeHint(), Room())) << name << " opens at " << window->sizeHint().width() << "×"
                                                       << window->sizeHint().height();
    }
}

TEST(WindowFit, TheKeyListShowsItsLastColumn)
{
    ScopedWorkDir dir;
    CQMKApp app;
    CAnswerKeyStep2Dlg step2;
    step2.show();
    auto* list = step2.findChild<QTableWidget*>(QStringLiteral("1028"));
    ASSERT_TRUE(list);
    const int last = list->columnCount() - 1;
    // The last column's right edge must not pass the viewport's width.
    EXPECT_LE(list->horizontalHeader()->sectionViewportPosition(last) + list->columnWidth(last), list->viewport()->width());
}

TEST(WindowFit, TheCorrectedNumberFieldShowsTenDigits)
{
    CUnknownCodeDlg dialog(nullptr, "1234", kCard);
    dialog.show();
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("1073"));
    ASSERT_TRUE(field);
    // Ten zeros plus 8 pixels for the field's frame and margins.
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 8);
}

TEST(WindowFit, TheMainWindowFillsTheFreeAreaWithItsTitleBar)
{
    ScopedWorkDir dir;
    CQMKApp app;
    // The free area is overridden to kFreeArea. The frame, title bar included, must then cover
    // exactly that area.
    const qmk::ScopedAvailableScreenArea screen(kFreeArea);
    CMainFrame frame(qmk::ProgramCommands());
    frame.show();
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(frame); }));
    EXPECT_EQ(frame.frameGeometry(), kFreeArea);
}

TEST(WindowFit, PictureWindowsOpenInFrontOfTheirWindowAndInsideTheFreeArea)
{
    ScopedWorkDir dir;
    CQMKApp app;
    qmk::ScopedMessageRecorder messages;
    const qmk::ScopedAvailableScreenArea screen(kFreeArea);
    // A one-student exam for grade 初一: scans, a mark file, a result, a key and the last grade in
    // qmk.ini, so the correction window has a sheet to show.
    app.m_strGrade = "初一";
    std::filesystem::create_directories("pics");
    std::filesystem::create_directories("data/初一/bmps");
    cv::imwrite("pics/a.png", kScan);
    cv::imwrite("data/初一/bmps/1001.bmp", kScan);
    dir.write("data/初一/bmps/1001.qmk", "11,1,10,10,20,20,1\r\r\n");
    dir.write("data/初一/result.csv", qmk::ToGbk("考号,姓名,班级,总分,第1题,\r\n1001,张三,1,2.0,A,\r\n"));
    dir.write("data/初一/LastExamKeys.csv", qmk::ToGbk("2024年-3月-8号,初一,数学\r\n1,A,单选,2.0\r\n"));
    qmk::ProfileFile("qmk.ini").write("LastTime", "grade", "初一");

    {
        CImageFolderGradingDlg folder;
        PlaceNearTheBottomRight(folder);
        folder.m_strFolder = "pics";
        // Lists the images in pics. Double-clicking the first opens the region window, which the
        // test waits for.
        folder.OnFindImages();
        folder.OnImageDblClk(0);
        ASSERT_TRUE(RunEventsUntil([] { return qmk::ImageWindow::Exists(RegionSelectionWindow::kName); }));
        const qmk::ImageWindow* region = qmk::ImageWindow::Find(RegionSelectionWindow::kName);
        ExpectInFrontOfItsOwnerAndInside(*region, folder);
    }
    // The analysis window must fit and stay in front whether or not it can be resized.
    for (const bool resizable : {true, false}) {
        QDialog camera;
        PlaceNearTheBottomRight(camera);
        ResultTable results;
        results.insertTopRow();
        SheetAnalysisWindow analysis(QStringLiteral("答题卡数据分析详情"), camera, app, results, [](int) {},
                                     [](const std::string&) {});
        analysis.ShowGraded(kScan, app.m_aMarkPoint, 0, resizable, true);
        const qmk::ImageWindow* window = qmk::ImageWindow::Find(QStringLiteral("答题卡数据分析详情"));
        ASSERT_TRUE(window);
        ExpectInFrontOfItsOwnerAndInside(*window, camera);
    }
    CResultCorrectDlg correction;
    correction.setWindowModality(Qt::ApplicationModal);
    PlaceNearTheBottomRight(correction);
    bool seen = false;
    // The viewer is checked from a 1 ms timer, so the check runs even while the click has not yet
    // returned. Escape then closes the viewer. The test fails if it never appeared.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        qmk::ImageWindow* viewer = qmk::ImageWindow::Find(CResultCorrectDlg::kViewerWindow);
        if (!viewer || !viewer->windowHandle() || !viewer->windowHandle()->isExposed())
            return;
        seen = true;
        ExpectInFrontOfItsOwnerAndInside(*viewer, correction);
        window_input::Key(*viewer, Qt::Key_Escape);
    });
    poll.start(1);
    window_input::Click(*correction.findChild<QPushButton*>(QStringLiteral("1125")));
    EXPECT_TRUE(seen);
    correction.m_bSaved = true;
}
