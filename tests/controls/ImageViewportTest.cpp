// Zoom, scroll and drawing geometry of the picture view, checked without a window.
#include "ImageViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Axis = ImageViewport::Axis;
using Code = ImageViewport::ScrollCode;

// A drawing area of 600 x 400 once the bars' room is taken off.
const cv::Size kClient{620, 420};

ImageViewport laidOut(cv::Size picture)
{
    ImageViewport viewport;
    viewport.layout(kClient, picture);
    return viewport;
}

// At zoom 1 with a picture smaller than the area, the region still spans the whole 600 x 400 area,
// the source is clipped to the picture's 300 x 200, and the bars take the 20 pixels along the
// bottom and the right.
TEST(ImageViewport, SmallPictureIsClippedAndDrawnAtItsSizeInTheTopLeftCorner)
{
    const ImageViewport viewport = laidOut({300, 200});
    EXPECT_EQ(viewport.zoom(), 1.0f);
    EXPECT_EQ(viewport.region(), cv::Rect(0, 0, 600, 400));
    EXPECT_EQ(viewport.sourceRect(), cv::Rect(0, 0, 300, 200));
    EXPECT_EQ(viewport.destination(), cv::Rect(0, 0, 300, 200));
    EXPECT_EQ(viewport.barGeometry(Axis::Horizontal), cv::Rect(0, 400, 600, 20));
    EXPECT_EQ(viewport.barGeometry(Axis::Vertical), cv::Rect(600, 0, 20, 400));
}

TEST(ImageViewport, BarsRunOverThePictureWithTheVisiblePartAsPage)
{
    const ImageViewport viewport = laidOut({1000, 800});
    const ImageViewport::ScrollBar& bar = viewport.bar(Axis::Horizontal);
    // The position runs from 0 to a maximum of 998 with a page of 599, so the last position is 998
    // - 599 + 1 = 400 = 1000 - 600; vertically, 800 - 400 is also 400.
    EXPECT_EQ(bar.maximum, 998);
    EXPECT_EQ(bar.page, 599);
    EXPECT_EQ(bar.lastPosition(), 400); // the last page shows picture columns 400..999
    EXPECT_EQ(viewport.bar(Axis::Vertical).lastPosition(), 400);
}

TEST(ImageViewport, ZoomingInEnlargesTheDrawingUpToTheDrawingArea)
{
    ImageViewport small = laidOut({300, 200});
    ASSERT_TRUE(small.zoomIn());
    EXPECT_FLOAT_EQ(small.zoom(), 1.2f);
    // 300 x 200 at 1.2 draws 360 x 240, which still fits inside the area.
    EXPECT_EQ(small.destination(), cv::Rect(0, 0, 360, 240));

    ImageViewport large = laidOut({1000, 800});
    ASSERT_TRUE(large.zoomIn());
    EXPECT_EQ(large.region(), cv::Rect(0, 0, 499, 333)); // 600 / 1.2f in float falls just short of 500
    // The large picture already fills the area, so zooming shrinks the region instead and the
    // destination stays 600 x 400.
    EXPECT_EQ(large.destination(), cv::Rect(0, 0, 600, 400));
}

TEST(ImageViewport, ZoomingOutStopsAtOne)
{
    ImageViewport viewport = laidOut({1000, 800});
    // A zoom-out at 1 still reports a change, though the zoom stays at 1.
    EXPECT_TRUE(viewport.zoomOut());
    EXPECT_EQ(viewport.zoom(), 1.0f);
    viewport.zoomIn();
    viewport.zoomIn();
    for (int i = 0; i < 5; ++i)
        viewport.zoomOut();
    // Two steps in and five out land on exactly 1, with the region back to the whole area.
    EXPECT_EQ(viewport.zoom(), 1.0f);
    EXPECT_EQ(viewport.region(), cv::Rect(0, 0, 600, 400));
}

TEST(ImageViewport, ZoomingInStopsBeforeFewerThanTenPixelsShow)
{
    ImageViewport viewport = laidOut({1000, 800});
    for (int i = 0; i < 100; ++i)
        viewport.zoomIn();
    const float settled = viewport.zoom();
    // The zoom grows by 1.2 a step until the next step would leave fewer than kMinVisibleWidth
    // columns, where 600 / zoom is cut to a whole number; from there zoomIn changes nothing.
    EXPECT_GE(viewport.visibleSize().width, ImageViewport::kMinVisibleWidth);
    EXPECT_LT(static_cast<int>(600.0f / (settled * 1.2f)), ImageViewport::kMinVisibleWidth);
    viewport.zoomIn();
    EXPECT_EQ(viewport.zoom(), settled);
}

TEST(ImageViewport, ZoomingOutAtThePicturesEndPullsTheRegionBackInside)
{
    ImageViewport viewport = laidOut({1000, 800});
    viewport.zoomIn(); // 500 columns show
    viewport.scroll(Axis::Horizontal, Code::ThumbPosition, 500);
    ASSERT_EQ(viewport.region().x, 500);
    viewport.zoomOut(); // 600 columns show again
    // Region 500 plus 600 columns would run past 1000, so the region moves back to 1000 - 600 =
    // 400.
    EXPECT_EQ(viewport.region(), cv::Rect(400, 0, 600, 400));
}

TEST(ImageViewport, WheelBeforeTheFirstLayoutChangesNothing)
{
    ImageViewport viewport;
    // Without a layout, both calls report no change.
    EXPECT_FALSE(viewport.zoomIn());
    EXPECT_FALSE(viewport.zoomOut());
    EXPECT_EQ(viewport.zoom(), 1.0f);
}

// The steps run in order on one axis, each with its scroll code and value; origin and barPosition
// are the region start and the bar position expected after the last step.
struct ScrollCase
{
    const char* name;
    int pictureLength;
    Axis axis;
    std::vector<std::pair<Code, int>> steps;
    int origin;
    int barPosition;
};

class ImageViewportScroll : public testing::TestWithParam<ScrollCase>
{
};

TEST_P(ImageViewportScroll, MovesRegionAndBarByTheTable)
{
    const ScrollCase& c = GetParam();
    const bool horizontal = c.axis == Axis::Horizontal;
    // The other axis is long enough never to matter; the view is 600 wide and 400 high.
    ImageViewport viewport = laidOut(horizontal ? cv::Size(c.pictureLength, 3000) : cv::Size(3000, c.pictureLength));
    // Worked rows: PageForward on 2000 moves the region a whole 600 but the bar only its page of
    // 599; ThumbPosition 450 leaves the region at 450 while the bar stops at 400; tracking 5, 12,
    // 20 moves the region by 12 - 5 and then 20 - 12, 15 in all, since the first step from zero
    // moves only the thumb.
    for (const auto& [code, given] : c.steps)
        viewport.scroll(c.axis, code, given);
    const cv::Rect region = viewport.region();
    EXPECT_EQ(horizontal ? region.x : region.y, c.origin);
    // The two can differ: ToEnd, ToStart and a clamped thumb position move one and not the other.
    EXPECT_EQ(viewport.bar(c.axis).position, c.barPosition);
}

// A 1000-wide picture in a 600-wide view: page 600, bar page 599, the bar's last position 400.
INSTANTIATE_TEST_SUITE_P(Table, ImageViewportScroll, testing::Values(
    ScrollCase{"LineBackAtTheStartStays", 1000, Axis::Horizontal, {{Code::LineBack, 0}}, 0, 0},
    ScrollCase{"LineForwardMovesBoth", 1000, Axis::Horizontal, {{Code::LineForward, 0}, {Code::LineForward, 0}}, 2, 2},
    ScrollCase{"LineForwardAtTheEndStays", 1000, Axis::Horizontal,
               {{Code::ThumbPosition, 400}, {Code::LineForward, 0}}, 400, 400},
    ScrollCase{"LineBackFromTheEnd", 1000, Axis::Horizontal, {{Code::ThumbPosition, 400}, {Code::LineBack, 0}}, 399, 399},
    ScrollCase{"PageForwardByAWholePage", 2000, Axis::Horizontal, {{Code::PageForward, 0}}, 600, 599},
    ScrollCase{"PageForwardWithLessThanTwoPagesLeftKeepsTheRegion", 1000, Axis::Horizontal,
               {{Code::PageForward, 0}}, 0, 400},
    ScrollCase{"PageBackStopsAtTheStart", 2000, Axis::Horizontal,
               {{Code::ThumbPosition, 100}, {Code::PageBack, 0}}, 0, 0},
    ScrollCase{"PageForwardThenBack", 2000, Axis::Horizontal, {{Code::PageForward, 0}, {Code::PageBack, 0}}, 0, 0},
    ScrollCase{"ToEndMovesOnlyTheBar", 1000, Axis::Horizontal, {{Code::ToEnd, 0}}, 0, 400},
    ScrollCase{"ToStartMovesOnlyTheBar", 1000, Axis::Horizontal, {{Code::ThumbPosition, 300}, {Code::ToStart, 0}}, 300, 0},
    ScrollCase{"ThumbPositionSetsBoth", 1000, Axis::Horizontal, {{Code::ThumbPosition, 250}}, 250, 250},
    ScrollCase{"ThumbPositionPastTheEndClampsTheBarOnly", 1000, Axis::Horizontal, {{Code::ThumbPosition, 450}}, 450, 400},
    ScrollCase{"FirstTrackStepFromZeroMovesOnlyTheThumb", 1000, Axis::Horizontal, {{Code::ThumbTrack, 5}}, 0, 5},
    ScrollCase{"LaterTrackStepsMoveBoth", 1000, Axis::Horizontal,
               {{Code::ThumbTrack, 5}, {Code::ThumbTrack, 12}, {Code::ThumbTrack, 20}}, 15, 20},
    ScrollCase{"TrackBackStopsAtTheStart", 1000, Axis::Horizontal,
               {{Code::ThumbTrack, 5}, {Code::ThumbTrack, 12}, {Code::ThumbTrack, 0}}, 0, 0},
    ScrollCase{"TrackPastTheEndStopsAtTheLastPage", 1000, Axis::Horizontal,
               {{Code::ThumbTrack, 5}, {Code::ThumbTrack, 900}}, 400, 400},
    // Vertically the view is 400 high: page 400, bar page 399, last position 600.
    ScrollCase{"VerticalLineForward", 1000, Axis::Vertical, {{Code::LineForward, 0}}, 1, 1},
    ScrollCase{"VerticalPageForward", 1000, Axis::Vertical, {{Code::PageForward, 0}}, 400, 399},
    ScrollCase{"VerticalToEnd", 1000, Axis::Vertical, {{Code::ToEnd, 0}}, 0, 600}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST(ImageViewport, ResetForgetsZoomOriginAndSize)
{
    ImageViewport viewport = laidOut({1000, 800});
    viewport.zoomIn();
    viewport.scroll(Axis::Horizontal, Code::ThumbPosition, 300);
    viewport.reset();
    EXPECT_EQ(viewport.zoom(), 1.0f);
    // sizeKnown false means the next layout takes the picture's size, as the 640 x 480 check
    // shows.
    EXPECT_FALSE(viewport.sizeKnown());
    EXPECT_EQ(viewport.region().x, 0);
    EXPECT_EQ(viewport.bar(Axis::Horizontal).position, 0);
    viewport.layout(kClient, {640, 480});
    EXPECT_EQ(viewport.imageSize(), cv::Size(640, 480));
}

TEST(ImageViewport, SmallerPictureWithoutResetIsClippedNotOverrun)
{
    ImageViewport viewport = laidOut({1000, 800});
    viewport.scroll(Axis::Horizontal, Code::ThumbPosition, 350);
    viewport.layout(kClient, {300, 200});
    // Without a reset the layout keeps the 1000 x 800 size, so at x 350 the source starts past the
    // 300-wide picture and is empty; at x 100 it is clipped to columns 100 through 299 and 200
    // rows down.
    EXPECT_EQ(viewport.imageSize(), cv::Size(1000, 800)); // ranges and clamps keep the old size
    EXPECT_TRUE(viewport.sourceRect().empty());
    viewport.scroll(Axis::Horizontal, Code::ThumbPosition, 100);
    EXPECT_EQ(viewport.sourceRect(), cv::Rect(100, 0, 200, 200));
}

TEST(ImageViewport, ClientSmallerThanTheBarsDrawsNothing)
{
    ImageViewport viewport;
    // 15 across is less than the 20-pixel bar, which leaves no drawing area at all.
    viewport.layout({15, 30}, {300, 200});
    EXPECT_TRUE(viewport.sourceRect().empty());
    EXPECT_TRUE(viewport.destination().empty());
}

} // namespace
