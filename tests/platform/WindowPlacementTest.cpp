// Windows open whole inside the screen's free area: the frame placement, the fitting of a picture, and
// a picture window opening over its owner.
#include "EventLoopTurns.h"
#include "ImageWindow.h"
#include "WindowPlacement.h"
#include "WindowsInsideFreeArea.h"
#include "WindowStates.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <cstdlib>

namespace {

// A 1280×800 screen with a 32-pixel panel along its bottom.
const QRect kFreeArea(0, 0, 1280, 768);

} // namespace

// PlaceFrame centres the frame on the anchor's centre, then shifts it only as far as the area
// needs; the size never changes. Past the bottom right, the centre (1023.5, 580) less half of
// 513×498 gives (767, 331). Its bottom at 829 passes 768, so it moves up to 768-498=270. A frame
// larger than the area is pinned to the area's top left.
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
    // The tighter side sets the scale: 740/1600 turns the 1200 width into 555. A picture that
    // already fits keeps its size, and 3000×500 scaled by 1280/3000 gives a height of 213.
    EXPECT_EQ(qmk::ShrinkToFit({1200, 1600}, {1280, 740}), QSize(555, 740));
    EXPECT_EQ(qmk::ShrinkToFit({3000, 500}, {1280, 740}), QSize(1280, 213));
}

TEST(WindowPlacement, AWindowToLookAtOpensBesideItsOwnerOrItsListNeverOverTheList)
{
    const QMargins title(1, 20, 1, 5);
    struct Case {
        const char* what;
        QSize content;
        QRect owner;
        QRect list;
        std::optional<QRect> frame;  // nothing: no side leaves a useful picture
    };
    // Frames are the content plus the title margins, 2 wider and 25 taller, so 300×400 gives
    // 302×425. In the first case the frame sits against the owner's right edge at 700, centred on
    // the owner's height: 350-212.5 gives 137. With no room beside the owner, it goes beside the
    // list, centred on the list. In the fourth case the list has 480 free on its right against 400
    // on its left. The frame is then 480 wide, with content 478 wide and 478×800/600≈637 high, so
    // 662 with the title.
    const Case cases[] = {
        {"room right of the owner", {300, 400}, {100, 100, 600, 500}, {300, 150, 200, 300}, QRect(700, 137, 302, 425)},
        {"room left of the owner only", {300, 400}, {500, 100, 700, 500}, {700, 150, 300, 300}, QRect(198, 137, 302, 425)},
        {"no room beside the owner: beside its list", {300, 400}, {100, 20, 1080, 700}, {500, 60, 400, 600},
         QRect(900, 147, 302, 425)},
        {"shrunk on the side with the most room", {600, 800}, {100, 20, 1080, 700}, {400, 60, 400, 600},
         QRect(800, 29, 480, 662)},
        {"no useful room anywhere", {600, 800}, {0, 0, 1280, 768}, {100, 0, 1100, 768}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<qmk::BesidePlacement> placed = qmk::PlaceBeside(c.content, title, c.owner, c.list, kFreeArea);
        ASSERT_EQ(placed.has_value(), c.frame.has_value()) << c.what;
        if (!placed)
            continue;
        EXPECT_EQ(placed->frame, *c.frame) << c.what;
        EXPECT_EQ(placed->frame.size(), placed->content.grownBy(title)) << c.what;
        EXPECT_TRUE(kFreeArea.contains(placed->frame)) << c.what;
        EXPECT_FALSE(placed->frame.intersects(c.list)) << c.what;
    }
}

TEST(WindowPlacement, AWindowTallerThanTheFreeAreaIsMadeSmallerAndMovedInsideAsItIsShown)
{
    const qmk::ScopedAvailableScreenArea screen(kFreeArea);
    qmk::KeepWindowsInsideFreeArea();
    QWidget tall;
    // The 900-high window is taller than the 768-high free area. Once shown, its height is reduced
    // and it is moved inside, while its width is kept.
    tall.setGeometry(900, 300, 600, 900);
    tall.show();
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(tall); }));
    EXPECT_TRUE(kFreeArea.contains(tall.frameGeometry())) << tall.frameGeometry().x() << "," << tall.frameGeometry().y()
                                                         << " " << tall.frameGeometry().width() << "×"
                                                         << tall.frameGeometry().height();
    EXPECT_EQ(tall.width(), 600);

    QWidget maximized; // the window manager's to place
    maximized.setGeometry(900, 300, 600, 900);
    maximized.showMaximized();
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(maximized); }));
    // A maximized window is left alone: its frame is expected to fall outside the free area set
    // here.
    EXPECT_FALSE(kFreeArea.contains(maximized.frameGeometry()));
}

TEST(WindowPlacement, APictureWindowOpensInFrontOfItsOwnerAndInsideTheFreeArea)
{
    const qmk::ScopedAvailableScreenArea screen(kFreeArea);
    QWidget owner;
    owner.setGeometry(700, 300, 500, 400);
    owner.show();
    ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(owner); }));
    for (const auto sizing : {qmk::ImageWindow::Sizing::FitPicture, qmk::ImageWindow::Sizing::Resizable}) {
        qmk::ImageWindow* window = qmk::ImageWindow::Create(QStringLiteral("sheet"), sizing, &owner);
        // cv::Mat takes rows first, so the picture is 1200 wide and 1600 high, in a 3:4
        // proportion.
        window->Show(cv::Mat(1600, 1200, CV_8UC3, cv::Scalar::all(255)));
        ASSERT_TRUE(RunEventsUntil([&] { return IsExposed(*window); }));
        EXPECT_EQ(window->windowHandle()->transientParent(), owner.windowHandle());
        EXPECT_TRUE(kFreeArea.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                                  << window->frameGeometry().y();
        // As large as the free area's height allows, in the picture's proportions.
        EXPECT_EQ(window->frameGeometry().height(), kFreeArea.height());
        // Width times four and height times three may differ by at most 4, which leaves room for
        // rounding to whole pixels.
        EXPECT_LE(std::abs(window->width() * 4 - window->height() * 3), 4);
        // Destroying the window by name lets the next sizing create a window of its own.
        qmk::ImageWindow::Destroy(QStringLiteral("sheet"));
    }
}
