// Line arithmetic of the edge-fitting search: steepness, lines, checks and corners.
#include "EdgeFitGeometry.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

namespace {

// Slope of a line at the given angle to the x axis: 45 degrees gives 1, -45 gives -1.
float SlopeOfDegrees(double degrees)
{
    return static_cast<float>(std::tan(degrees * 3.141592653589793 / 180.0));
}

EdgeLine Line(float slope, float intercept = 0.0f)
{
    return {slope, intercept};
}

TEST(EdgeFitGeometry, SteepAndShallowMeetAtFortyFiveDegreesEitherWay)
{
    struct Case {
        cv::Vec4i segment;
        bool steep;
        bool shallow;
    };
    // Exactly 45 degrees is both steep and shallow; one pixel more rise than run is steep only,
    // one less is shallow only.
    const Case cases[] = {
        {{0, 0, 50, 50}, true, true},     // exactly 45 degrees
        {{0, 50, 50, 0}, true, true},     // exactly -45 degrees
        {{0, 0, 50, 49}, false, true},
        {{0, 0, 49, 50}, true, false},
        {{10, 0, 10, 80}, true, false},   // vertical
        {{0, 0, 80, 0}, false, true},     // horizontal
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSteepSegment(c.segment), c.steep) << cv::Mat(c.segment).t();
        EXPECT_EQ(IsShallowSegment(c.segment), c.shallow) << cv::Mat(c.segment).t();
    }
}

TEST(EdgeFitGeometry, LinesAreInWholePictureCoordinates)
{
    // The offset moves y down by 299: from (10, 319) to (110, 329) the slope is 0.1 and the
    // intercept 319 - 0.1 * 10.
    const EdgeLine bottom = TopBottomLine({10, 20, 110, 30}, {0, 299});
    EXPECT_FLOAT_EQ(bottom.slope, 0.1f);
    EXPECT_FLOAT_EQ(bottom.intercept, 319.0f - 0.1f * 10.0f);

    // The offset moves x right by 299: from (339, 0) to (349, 100) the slope is 10 and the
    // intercept 0 - 10 * 339.
    const std::optional<EdgeLine> right = LeftRightLine({40, 0, 50, 100}, {299, 0});
    ASSERT_TRUE(right);
    EXPECT_FLOAT_EQ(right->slope, 10.0f);
    EXPECT_FLOAT_EQ(right->intercept, -3390.0f);

    // Rising 30 over a run of 100, the segment is too shallow to be a side and gives no line.
    EXPECT_FALSE(LeftRightLine({0, 0, 100, 30}, {0, 0}));
}

TEST(EdgeFitGeometry, VerticalSideBecomesTheMarkerAtItsX)
{
    // A segment with no run becomes the vertical marker with its x, 37, as intercept, reported at
    // 89 degrees.
    const std::optional<EdgeLine> left = LeftRightLine({37, 400, 37, 20}, {0, 0});
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->isVerticalMarker());
    EXPECT_NEAR(left->angleDegrees(), 89.0, 1e-3);

    const std::optional<cv::Point> corner = EdgeCorner(Line(0.5f, 10.0f), *left, {600, 800});
    ASSERT_TRUE(corner);
    EXPECT_EQ(*corner, cv::Point(37, 28)); // y = 37 * 0.5 + 10 = 28.5, truncated
    EXPECT_TRUE(EdgesPerpendicular(Line(0.0f), *left, 5));
}

TEST(EdgeFitGeometry, CornersMustLieStrictlyInsideTheBounds)
{
    const cv::Size bounds(600, 800);
    const EdgeLine top = Line(0.0f, 100.0f);
    struct Case {
        float sideX;
        bool valid;
    };
    // The corner's x is truncated to an int that must lie strictly between 0 and the width: 0.9
    // gives 0 and fails, 599.9 gives 599 and passes.
    const Case cases[] = {{0.0f, false}, {0.9f, false}, {1.0f, true}, {599.0f, true}, {599.9f, true}, {600.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(EdgeCorner(top, Line(kVerticalMarkerSlope, c.sideX), bounds).has_value(), c.valid) << c.sideX;

    EXPECT_FALSE(EdgeCorner(Line(0.0f, 0.0f), Line(kVerticalMarkerSlope, 300.0f), bounds)); // y = 0
    EXPECT_FALSE(EdgeCorner(Line(0.0f, 800.0f), Line(kVerticalMarkerSlope, 300.0f), bounds)); // y = Ymax
}

TEST(EdgeFitGeometry, NonFiniteMeetingPointsGiveNoCorner)
{
    // A vertical segment fitted as a top side gets an infinite slope and meets no line at a usable
    // point.
    const cv::Size bounds(600, 800);
    const EdgeLine verticalTop = TopBottomLine({300, 10, 300, 200}, {0, 0});
    EXPECT_TRUE(std::isinf(verticalTop.slope));
    EXPECT_FALSE(EdgeCorner(verticalTop, Line(10.0f, -500.0f), bounds));
    EXPECT_FALSE(EdgeCorner(verticalTop, Line(kVerticalMarkerSlope, 300.0f), bounds));
    EXPECT_FALSE(EdgeCorner(Line(10.0f, 5.0f), Line(10.0f, -500.0f), bounds)); // same slope
    EXPECT_FALSE(EdgeCorner(Line(0.0f, 100.0f), Line(1e-30f, 1e30f), bounds));  // beyond any int
}

TEST(EdgeFitGeometry, ParallelismComparesAnglesBetweenLines)
{
    struct Case {
        double degreesA, degreesB;
        int tolerance;
        bool parallel;
    };
    // Angles compare as lines and wrap at 180 degrees, so 89 and -89 are 2 apart but 80 and -80
    // are 20; at tolerance 5, 4.9 passes and 6 fails.
    const Case cases[] = {
        {0, 4, 5, true},
        {0, 6, 5, false},
        {0, -4.9, 5, true},
        {89, -89, 5, true},   // nearly vertical either side: 2 degrees apart
        {80, -80, 5, false},
        {0, 9.9, 10, true},
        {0, 10.5, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgesParallel(Line(SlopeOfDegrees(c.degreesA)), Line(SlopeOfDegrees(c.degreesB)), c.tolerance),
                  c.parallel)
            << c.degreesA << " vs " << c.degreesB;
    // The marker counts as 89 degrees, 3 from -88.
    EXPECT_TRUE(EdgesParallel(Line(kVerticalMarkerSlope), Line(SlopeOfDegrees(-88)), 5));
}

TEST(EdgeFitGeometry, PerpendicularityUsesTopAndLeftAngles)
{
    struct Case {
        double top, left;
        int tolerance;
        bool perpendicular;
    };
    // The left side must come within the tolerance of 90 degrees of the top: 86 and -86 are 4 off,
    // 84 is 6 off, and a left at -88 (92) is 89 from a top at 3.
    const Case cases[] = {
        {0, 86, 5, true},
        {0, -86, 5, true},
        {0, 84, 5, false},
        {0, 76, 10, false},
        {3, -88, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgesPerpendicular(Line(SlopeOfDegrees(c.top)), Line(SlopeOfDegrees(c.left)), c.tolerance),
                  c.perpendicular)
            << c.top << " vs " << c.left;
}

} // namespace
