// Windows open whole inside the screen's free area: the frame placement, the fitting of a picture, and
// a picture window opening over its owner.
#include "ImageWindow.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <cstdlib>

namespace {

// A 1280×800 screen with a 32-pixel panel along its bottom.
const QRect kFreeArea(0, 0, 1280, 768);

} // namespace

TEST(WindowPlacement, AFrameIsCentredOnItsAnchorAndMovedTheLeastIntoTheArea)
{
    struct Case {
        const char* what;
        QSize frame;
        QRect anchor;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"inside", {200, 100}, {400, 300, 400, 200}, {500, 350}},
        {"past the bottom right", {513, 498}, {767, 345, 513, 470}, {767, 270}},
        {"past the top left", {300, 300}, {-200, -100, 100, 100}, {0, 0}},
        {"wider and taller than the area", {1500, 900}, {0, 0, 1280, 800}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QRect placed = qmk::PlaceFrame(c.frame, c.anchor, kFreeArea);
        EXPECT_EQ(placed.topLeft(), c.topLeft) << c.what;
        EXPECT_EQ(placed.size(), c.frame) << c.what;
    }
}

TEST(WindowPlacement, APictureShrinksToTheRoomKeepingItsProportions)
{
    EXPECT_EQ(qmk::ShrinkToFit({640, 480}, {1280, 740}), QSize(640, 480));
    EXPECT_EQ(qmk::ShrinkToFit({1200, 1600}, {1280, 740}), QSize(555, 740));
    EXPECT_EQ(qmk::ShrinkToFit({3000, 500}, {1280, 740}), QSize(1280, 213));
}

TEST(WindowPlacement, APictureWindowOpensInFrontOfItsOwnerAndInsideTheFreeArea)
{
    const qmk::ScopedAvailableScreenArea screen(kFreeArea);
    QWidget owner;
    owner.setGeometry(700, 300, 500, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (const auto sizing : {qmk::ImageWindow::Sizing::FitPicture, qmk::ImageWindow::Sizing::Resizable}) {
        qmk::ImageWindow* window = qmk::ImageWindow::Create(QStringLiteral("sheet"), sizing, &owner);
        window->Show(cv::Mat(1600, 1200, CV_8UC3, cv::Scalar::all(255)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowHandle()->transientParent(), owner.windowHandle());
        EXPECT_TRUE(kFreeArea.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                                  << window->frameGeometry().y();
        // As large as the free area's height allows, in the picture's proportions.
        EXPECT_EQ(window->frameGeometry().height(), kFreeArea.height());
        EXPECT_LE(std::abs(window->width() * 4 - window->height() * 3), 4);
        qmk::ImageWindow::Destroy(QStringLiteral("sheet"));
    }
}
