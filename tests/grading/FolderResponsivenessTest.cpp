// The image-folder window and its picture windows keep answering while the decodes they asked for wait
// for the decode memory, for a detached thread or for a gate the test holds: windows open at once, closes
// and stops return at once, and what nobody waits for any more is given up.
#include "FolderWindowFixture.h"

#include "DecodeMemoryBudget.h"
#include "DetachedWork.h"
#include "HeldDecodeBudget.h"
#include "RegionSelectionWindow.h"
#include "SanitizerSlowdown.h"
#include "SheetPicture.h"
#include "WindowPlacement.h"
#include "WindowStates.h"

#include <gtest/gtest.h>

#include <QTableWidget>
#include <QTimer>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

namespace {

// Turns the window's event loop `turns` times, each a pass through its queue; false when they do not
// all come within a generous limit.
bool TurnEventLoop(int turns)
{
    int turned = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turned; });
    tick.start(0);
    return RunEventsUntil([&] { return turned >= turns; }, std::chrono::seconds(60));
}

constexpr int kTurns = 20;

// A turn that shows a window and its picture does milliseconds of work, more under the sanitizers. The
// bound is on work: a busy machine stretches the wall clock. A window that waits for its decode works
// little meanwhile, and shows itself by turning no more while the decode waits.
constexpr auto kLongestTurnWork = std::chrono::milliseconds(500) * kSanitizerSlowdown;
// The test holds the decode memory until the window has turned while its decode waited, or this long.
constexpr auto kHeldAtMost = std::chrono::seconds(20);

} // namespace

// Every decode is held at a gate the test opens: the window answers a request, and keeps turning its
// event loop, while the decode for it has not even begun. A window that waited for the decode would
// only go on once the gate's backstop let it through, and find it gone. Showing the picture once it has
// arrived is not a decode.
TEST_F(FolderFixture, TheWindowKeepsAnsweringWhileAPictureIsDecodedForIt)
{
    Picture("a.jpg", {"1001", {}}, 1);
    const qmk::ScopedAvailableScreenArea screen({0, 0, 800, 800}); // the picture larger than the room
    CImageFolderGradingDlg dlg;
    dlg.show();
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(dlg); }));
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    const struct {
        const char* what;
        std::function<void()> ask;
        std::function<bool()> shown;
    } cases[] = {
        {"row click", [&] { dlg.OnImageClick(0); }, [&] { return dlg.WorkingImage().size() == cv::Size(600, 800); }},
        {"double click", [&] { dlg.OnImageDblClk(0); }, [&] { return Shows(RegionSelectionWindow::kName, {1200, 1600}, dlg); }},
    };
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    for (const auto& c : cases) {
        qmk::ScopedDetachedGate gate;
        c.ask();
        ASSERT_TRUE(RunEventsUntil([&] { return gate.held() == 1; }, std::chrono::seconds(60))) << c.what;
        EXPECT_TRUE(TurnEventLoop(kTurns)) << c.what;
        EXPECT_EQ(gate.held(), 1) << c.what;
        EXPECT_TRUE(dlg.IsPreviewing()) << c.what;
        EXPECT_FALSE(c.shown()) << c.what;
        gate.open();
        WaitForPreviews(dlg);
        EXPECT_TRUE(c.shown()) << c.what;
    }
    dlg.close();
}

// A folder run of large photos can hold the whole decode memory for seconds; the test holds it here. A
// double click on a listed picture or on a graded row opens its window at once, saying that the picture
// is being read, and the window goes on answering while the picture waits for its share; the picture
// follows once it has one. A window that waited for the share on its own thread would get the memory
// only at the holder's backstop, its event loop standing still as long.
TEST_F(FolderFixture, PictureWindowsOpenAtOnceWhileARunHoldsTheDecodeMemory)
{
    Picture("01.jpg", {"1001", {{1, "A"}}}, 1);
    const qmk::ScopedAvailableScreenArea screen({0, 0, 800, 800}); // the pictures larger than the room
    CImageFolderGradingDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    GradeFolder(dlg);
    ASSERT_EQ(dlg.Results().rowCount(), 1);
    const cv::Size sheet = cv::imread(qmk::SheetPicturePath(kGrade, "1001")->string()).size();
    auto* images = dlg.findChild<QTableWidget*>(QStringLiteral("1257"));
    auto* results = dlg.findChild<QTableWidget*>(QStringLiteral("1262"));
    const struct {
        const char* what;
        QTableWidget* list;
        QString window;
        cv::Size picture;
    } cases[] = {
        {"a listed picture", images, RegionSelectionWindow::kName, {1200, 1600}},
        {"a graded row", results, CImageFolderGradingDlg::kAnalysisWindow, sheet},
    };
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldDecodeBudget held(kHeldAtMost);
        QTimer::singleShot(0, [&] {
            window_input::DoubleClick(*c.list->viewport(), c.list->visualItemRect(c.list->item(0, 1)).center());
        });
        LongestTurn() = {};
        bool turnedWhileWaiting = false;
        bool saidReading = false;
        int turnsWaited = 0;
        // Checked between turns: once the window has turned kTurns times while its decode waited, the
        // memory is given back.
        EXPECT_TRUE(RunEventsUntil([&] {
            if (held.held() && qmk::ProcessDecodeBudget().waiting() > 0 && ++turnsWaited == kTurns) {
                turnedWhileWaiting = true;
                saidReading = SaysReading(c.window, c.picture, dlg);
                held.release();
            }
            return Shows(c.window, c.picture, dlg);
        }, std::chrono::seconds(60)));
        std::cout << c.what << ": " << LongestTurn().text() << "\n";
        EXPECT_TRUE(turnedWhileWaiting);
        EXPECT_TRUE(saidReading);
        EXPECT_LT(LongestTurn().work, kLongestTurnWork);
    }
    dlg.OnSaveResults();
    dlg.close();
}

// A picture window closed while its picture waits for its share of the decode memory gives that decode
// up at once: nothing is decoded for nobody, and nothing opens once the memory is free.
TEST_F(FolderFixture, APictureWindowClosedWhileItsPictureWaitsGivesTheDecodeUp)
{
    Picture("01.jpg", {"1001", {{1, "A"}}}, 1);
    CImageFolderGradingDlg dlg;
    dlg.show();
    GradeFolder(dlg);
    ASSERT_EQ(dlg.Results().rowCount(), 1);
    const struct {
        const char* what;
        std::function<void()> open;
        QString window;
    } cases[] = {
        {"a listed picture", [&] { dlg.OnImageDblClk(0); }, RegionSelectionWindow::kName},
        {"a graded row", [&] { dlg.OnResultDblClk(0); }, CImageFolderGradingDlg::kAnalysisWindow},
    };
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    const qmk::DecodeMemoryBudget& budget = qmk::ProcessDecodeBudget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldDecodeBudget held(kHeldAtMost);
        c.open();
        ASSERT_TRUE(RunEventsUntil([&] { return budget.waiting() == 1; }, std::chrono::seconds(60)));
        qmk::ImageWindow* window = qmk::ImageWindow::Find(c.window);
        ASSERT_TRUE(window);
        window->close();
        EXPECT_TRUE(RunEventsUntil([&] { return budget.waiting() == 0; }, std::chrono::seconds(60)));
        held.release();
        EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
        QCoreApplication::processEvents();  // what the decode would have posted
        EXPECT_FALSE(qmk::ImageWindow::Exists(c.window));
        EXPECT_FALSE(dlg.IsPreviewing());
    }
    dlg.OnSaveResults();
    dlg.close();
}

// The decode is held at a gate: a stop and a close return while it has not ended, its picture is
// dropped, and the picture stays unprocessed for the next run.
TEST_F(FolderFixture, AStopAndACloseDuringADecodeReturnAtOnce)
{
    Picture("a.jpg", {"1001", {}}, 1);
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    qmk::ScopedDetachedGate gate;
    {
        CImageFolderGradingDlg dlg;
        dlg.show();
        dlg.SetWorkerCount(1);
        dlg.m_strFolder = "pics";
        dlg.OnFindImages();
        dlg.OnStartGrading();
        // The worker waits for its decode.
        ASSERT_TRUE(RunEventsUntil([&] { return gate.held() == 1; }, std::chrono::seconds(60)));
        dlg.OnStartGrading();
        dlg.findChild<QPushButton*>(QStringLiteral("1296"))->click();
        EXPECT_EQ(gate.held(), 1);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(dlg.IsGrading());
        EXPECT_EQ(Statuses(dlg), std::vector<std::string>{""});
    }
    {
        // A preview that arrives after its window has gone is dropped, never drawn.
        auto dlg = std::make_unique<CImageFolderGradingDlg>();
        dlg->show();
        dlg->m_strFolder = "pics";
        dlg->OnFindImages();
        dlg->OnImageClick(0);
        dlg->close();
        dlg.reset();
        EXPECT_TRUE(RunEventsUntil([&] { return gate.held() == 2; }, std::chrono::seconds(60)));
    }
    gate.open();
    EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
}

// Each window closed while its previews are decoded leaves those decodes running (held at a gate
// here). Windows opened and closed so again and again leave no more of them than the ceiling; a window
// opened then waits for a thread, and shows its preview once one is free.
TEST_F(FolderFixture, WindowsClosedDuringTheirPreviewsLeaveNoMoreDecodesThanTheCeiling)
{
    Picture("a.jpg", {"1001", {}}, 1);
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    qmk::ScopedDetachedGate gate;
    for (int i = 0; i < 3 * qmk::kMaxDetachedThreads; ++i) {
        CImageFolderGradingDlg dlg;
        dlg.m_strFolder = "pics";
        dlg.OnFindImages();
        dlg.OnImageClick(0);
        dlg.OnImageDblClk(0);
        dlg.close();
    }
    EXPECT_LE(qmk::CountDetached().threads, qmk::kMaxDetachedThreads);
    EXPECT_EQ(qmk::CountDetached().queued, 0);

    CImageFolderGradingDlg dlg;
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    dlg.OnImageClick(0);
    EXPECT_EQ(qmk::CountDetached().queued, 1);
    EXPECT_TRUE(TurnEventLoop(kTurns));
    EXPECT_TRUE(dlg.IsPreviewing());
    gate.open();
    WaitForPreviews(dlg);
    EXPECT_EQ(dlg.WorkingImage().size(), cv::Size(600, 800));
    dlg.close();
    EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
}
