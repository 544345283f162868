// Named picture windows: registry, shown pictures and mouse positions in picture pixels.
#include "ImageWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <opencv2/core.hpp>

#include <tuple>
#include <vector>

using qmk::ImageWindow;

namespace {

// One callback call as the test saw it; the defaulted equality lets a whole list of calls be
// checked with one EXPECT_EQ.
struct Recorded {
    ImageWindow::MouseEvent event;
    int x;
    int y;
    bool operator==(const Recorded&) const = default;
};

class ImageWindowTest : public ::testing::Test {
protected:
    // Every test uses the same name, so destroying it after each test keeps the registry empty for
    // the next, whose first check is that the name does not exist yet.
    void TearDown() override
    {
        ImageWindow::Destroy(kName);
        QApplication::processEvents();
    }
    const QString kName = QStringLiteral("答题卡区域数据分析详情");
};

} // namespace

TEST_F(ImageWindowTest, CreateFindsTheSameWindowUntilItIsDestroyed)
{
    EXPECT_FALSE(ImageWindow::Exists(kName));
    ImageWindow* first = ImageWindow::Create(kName, ImageWindow::Sizing::Resizable, nullptr);
    // A second Create under a name already registered hands back the existing window and makes no
    // new one, whatever sizing it asks for.
    EXPECT_EQ(ImageWindow::Create(kName, ImageWindow::Sizing::FitPicture, nullptr), first);
    EXPECT_EQ(first->windowTitle(), kName);
    EXPECT_TRUE(ImageWindow::Exists(kName));
    ImageWindow::Destroy(kName);
    EXPECT_FALSE(ImageWindow::Exists(kName));
    ImageWindow::Destroy(kName); // harmless for an unknown name
}

TEST_F(ImageWindowTest, AWindowTheUserClosesLeavesTheRegistry)
{
    ImageWindow* window = ImageWindow::Create(kName, ImageWindow::Sizing::Resizable, nullptr);
    window->Show(cv::Mat(40, 60, CV_8UC1, cv::Scalar(9)));
    window->close();
    QApplication::processEvents();
    // Flushes deferred deletions, so a window deleted after being closed has left the registry
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ImageWindow::Exists(kName));
}

TEST_F(ImageWindowTest, ShowKeepsACopyAndFitsTheWindowToThePicture)
{
    ImageWindow* window = ImageWindow::Create(kName, ImageWindow::Sizing::FitPicture, nullptr);
    cv::Mat picture(30, 50, CV_8UC3, cv::Scalar(1, 2, 3));
    window->Show(picture);
    // Clearing the caller's picture after Show proves the window kept its own copy: its pixel (0,
    // 0) is still 1, 2, 3.
    picture.setTo(cv::Scalar(0, 0, 0));
    EXPECT_TRUE(window->isVisible());
    // FitPicture makes the window as wide as the picture's columns and as high as its rows, and
    // does so again on each Show.
    EXPECT_EQ(window->size(), QSize(50, 30));
    EXPECT_EQ(window->Picture().at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3));
    window->Show(cv::Mat(70, 20, CV_8UC1, cv::Scalar(0)));
    EXPECT_EQ(window->size(), QSize(20, 70));
}

TEST_F(ImageWindowTest, MousePositionsArriveInPicturePixels)
{
    ImageWindow* window = ImageWindow::Create(kName, ImageWindow::Sizing::Resizable, nullptr);
    window->Show(cv::Mat(100, 200, CV_8UC1, cv::Scalar(128)));
    // The picture is 200 x 100 in a 400 x 50 window, so window x is halved and window y is
    // doubled: (100, 10) becomes (50, 20), (300, 40) becomes (150, 80), and (398, 49) becomes
    // (199, 98).
    window->resize(400, 50); // twice as wide, half as high as the picture
    std::vector<Recorded> events;
    window->SetMouseCallback([&](ImageWindow::MouseEvent e, int x, int y) { events.push_back({e, x, y}); });

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseMove(window, QPoint(300, 40));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(398, 49));
    QTest::mousePress(window, Qt::RightButton, {}, QPoint(10, 10)); // only the left button counts
    QTest::mouseRelease(window, Qt::RightButton, {}, QPoint(10, 10)); // no button left down for the next test

    using E = ImageWindow::MouseEvent;
    std::vector<Recorded> expected{{E::LeftDown, 50, 20}, {E::Move, 150, 80}, {E::LeftUp, 199, 98}};
    // Offscreen platforms may add moves of their own; compare the presses and releases and the move.
    std::erase_if(events, [&](const Recorded& r) {
        return r.event == E::Move && !(r.x == 150 && r.y == 80);
    });
    EXPECT_EQ(events, expected);
}

TEST_F(ImageWindowTest, WaitKeyReturnsTheKeyPressedInTheWindowOrNothingOnceItIsGone)
{
    ImageWindow* window = ImageWindow::Create(kName, ImageWindow::Sizing::Resizable, nullptr);
    window->Show(cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)));
    struct Case {
        Qt::Key key;
        int expected;
    };
    // Both Return and Enter give kEnterKey, and a letter key gives its lower-case character.
    for (const Case& c : {Case{Qt::Key_Return, ImageWindow::kEnterKey}, Case{Qt::Key_Enter, ImageWindow::kEnterKey},
                          Case{Qt::Key_Escape, ImageWindow::kEscapeKey}, Case{Qt::Key_A, 'a'}}) {
        // The zero-delay timer sends the key only once WaitKey runs the event loop, so the key
        // arrives while WaitKey is waiting.
        QTimer::singleShot(0, [&] { QTest::keyClick(window, c.key); });
        EXPECT_EQ(ImageWindow::WaitKey(kName), c.expected);
    }
    // Once the window is closed, WaitKey gives nothing and the name leaves the registry; a second
    // WaitKey on the name, now unknown, also gives nothing.
    QTimer::singleShot(0, [&] { window->close(); });  // the close box: the window is gone
    EXPECT_EQ(ImageWindow::WaitKey(kName), std::nullopt);
    EXPECT_FALSE(ImageWindow::Exists(kName));
    EXPECT_EQ(ImageWindow::WaitKey(kName), std::nullopt);
}
