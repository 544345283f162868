// Proportional scaling of a control's rectangle to the screen.
#include "ControlScaling.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a rectangle, the factors, the room added below after scaling, and the
// rectangle expected.
struct ScaleCase
{
    const char* name;
    QRect rect;
    ScaleFactors factors;
    int extraBottom;
    QRect expected;
};

class ScaleRectTest : public testing::TestWithParam<ScaleCase>
{
};

// Each edge is scaled and cut to a whole number on its own: {3, 3, 4, 4} has edges 3, 3, 7, 7,
// which become 4.5, 3.75, 10.5, 8.75 and then 4, 3, 10, 8, so the width is 6 and the height 5.
TEST_P(ScaleRectTest, ScalesEachEdgeAndTruncates)
{
    const ScaleCase& c = GetParam();
    EXPECT_EQ(scaleRect(c.rect, c.factors, c.extraBottom), c.expected);
}

// Rectangles as left, top, width, height; edges (10, 20, 110, 60) in a 500 x 300 window on a
// 1000 x 600 screen become (20, 40, 220, 120).
INSTANTIATE_TEST_SUITE_P(Table, ScaleRectTest, testing::Values(
    ScaleCase{"Enlarged", {10, 20, 100, 40}, {2.0f, 2.0f}, 0, {20, 40, 200, 80}},
    ScaleCase{"ShrunkBack", {20, 40, 200, 80}, {0.5f, 0.5f}, 0, {10, 20, 100, 40}},
    ScaleCase{"OddFactorsTruncateEachEdge", {3, 3, 4, 4}, {1.5f, 1.25f}, 0, {4, 3, 6, 5}},
    ScaleCase{"ExtraRoomBelow", {10, 20, 100, 40}, {2.0f, 2.0f}, 80, {20, 40, 200, 160}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// 1000 / 500 and 600 / 300 both give 2; a window of no size gives 1 rather than a division by
// zero.
TEST(ScaleFactors, ScreenOverWindowAndOneForAnEmptyWindow)
{
    const ScaleFactors f = scaleFactorsFor({1000, 600}, {500, 300});
    EXPECT_EQ(f.fx, 2.0f);
    EXPECT_EQ(f.fy, 2.0f);
    const ScaleFactors none = scaleFactorsFor({1000, 600}, {0, 0});
    EXPECT_EQ(none.fx, 1.0f);
    EXPECT_EQ(none.fy, 1.0f);
}

} // namespace

// 800 / 1000 gives 0.8 across, while 400 / 300 would enlarge and is held at 1.
TEST(ScaleFactors, ShrinkingIntoARoomNeverEnlarges)
{
    const ScaleFactors f = shrinkFactorsFor({800, 400}, {1000, 300});
    EXPECT_EQ(f.fx, 0.8f);
    EXPECT_EQ(f.fy, 1.0f);
}
