// Perspective correction, least-squares homography, orientation by the dark corner and rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <opencv2/core.hpp>

#include "HELP/lsq_homog.h"
#include "SheetWarp.h"

namespace {

// Seeded uniform noise makes every pixel distinct enough that a shifted or swapped pixel shows up,
// and one seed always gives the same image.
cv::Mat Texture(cv::Size size, int seed)
{
    cv::Mat image(size, CV_8UC1);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

bool Equal(const cv::Mat& a, const cv::Mat& b)
{
    // Size, type and every pixel must match; a size mismatch is caught before the comparison.
    return a.size() == b.size() && a.type() == b.type() && cv::countNonZero(a != b) == 0;
}

}  // namespace

TEST(SheetWarp, CornerOrderDoesNotChangeTheSheet)
{
    const cv::Mat picture = Texture({320, 240}, 7);
    const CornerList clockwise = {{{40, 22}, {281, 35}, {270, 215}, {31, 201}}};
    const cv::Mat reference = WarpSheet(picture, clockwise);
    ASSERT_FALSE(reference.empty());
    // The four starting corners times two directions (step 3 walks backward) give all eight cyclic
    // orderings, and each must give the very same pixels.
    for (int start = 0; start < 4; ++start) {
        for (int step : {1, 3}) {
            CornerList corners;
            for (int i = 0; i < 4; ++i)
                corners[i] = clockwise[(start + step * i) % 4];
            EXPECT_TRUE(Equal(WarpSheet(picture, corners), reference)) << "start " << start << " step " << step;
        }
    }
}

TEST(SheetWarp, DistanceTiesFollowTheListOrder)
{
    // Output width x height reveals which corners took the top-left and bottom-left roles.
    struct Case {
        std::string rule;
        CornerList corners;
        cv::Size expected;
    };
    const Case cases[] = {
        // (10,0) and (0,10) are equally near the crop origin: the one listed first is the top left.
        {"top left listed first", {{{10, 0}, {60, 5}, {55, 60}, {0, 10}}}, {75, 15}},
        {"top left listed first", {{{0, 10}, {10, 0}, {60, 5}, {55, 60}}}, {56, 75}},
        // (30,51) and (10,31) are equally near the crop's bottom-left point: the next corner wins.
        {"next corner is bottom left", {{{0, 0}, {30, 51}, {40, 60}, {10, 31}}}, {14, 60}},
        {"next corner is bottom left", {{{0, 0}, {10, 31}, {40, 60}, {30, 51}}}, {43, 34}},
    };
    // Only the output size is compared, so the texture's content does not matter here.
    const cv::Mat picture = Texture({100, 100}, 3);
    for (const Case& c : cases)
        EXPECT_EQ(WarpSheet(picture, c.corners).size(), c.expected) << c.rule;
}

TEST(SheetWarp, AxisAlignedCornersCopyThePicture)
{
    const cv::Mat picture = Texture({201, 101}, 11);
    // The corners are listed counter-clockwise from the top left. The output is 201 by 101, so
    // both end pixels of each side are counted.
    const cv::Mat sheet = WarpSheet(picture, {{{0, 0}, {0, 100}, {200, 100}, {200, 0}}});
    ASSERT_EQ(sheet.size(), cv::Size(201, 101));
    // The fitted homography is the identity up to rounding, which can push the first and last row and
    // column just outside the crop or onto the neighbour's weight: compare inside, within one level.
    const cv::Rect inner(1, 1, 199, 99);
    cv::Mat difference;
    cv::absdiff(sheet(inner), picture(inner), difference);
    double largest = 0;
    cv::minMaxLoc(difference, nullptr, &largest);
    EXPECT_LE(largest, 1);
}

TEST(SheetWarp, CornersOutsideThePictureDoNotThrow)
{
    const cv::Mat picture = Texture({50, 40}, 5);
    // The output size counts both end pixels here as well: 54 - (-5) + 1 = 60 and 44 - (-5) + 1 =
    // 50.
    const cv::Mat sheet = WarpSheet(picture, {{{-5, -5}, {-5, 44}, {54, 44}, {54, -5}}});
    EXPECT_EQ(sheet.size(), cv::Size(60, 50));
}

TEST(LsqHomog, RecoversAKnownHomographyAndRefusesTooFewPoints)
{
    // The last element is 1, so the fitted matrix normalised to the same scale can be compared
    // entry by entry.
    const cv::Matx33d known(1.2, 0.1, 5, -0.05, 0.9, 7, 0.001, 0.0005, 1);
    const cv::Point2d source[4] = {{0, 0}, {0, 100}, {200, 100}, {200, 0}};
    cv::Point2d destination[4];
    for (int i = 0; i < 4; ++i) {
        const cv::Vec3d mapped = known * cv::Vec3d(source[i].x, source[i].y, 1);
        // The perspective division gives exact image points, so four points are enough to
        // determine the homography.
        destination[i] = {mapped[0] / mapped[2], mapped[1] / mapped[2]};
    }
    const cv::Mat h = lsq_homog(source, destination, 4);
    ASSERT_EQ(h.size(), cv::Size(3, 3));
    EXPECT_LT(cv::norm(h, cv::Mat(known), cv::NORM_INF), 1e-9);

    // Capturing must start before the call so that the warning goes into the captured text.
    testing::internal::CaptureStderr();
    // Three points are too few: the result is an empty matrix together with the warning, not an
    // exception.
    EXPECT_TRUE(lsq_homog(source, destination, 3).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Warning: too few points in lsq_homog(), "), std::string::npos);
}

TEST(SheetWarp, ArgMinReturnsTheFirstSmallest)
{
    const int values[] = {5, 2, 9, 2};
    int smallest = -1;
    // The value 2 appears at indexes 1 and 3, and the first index wins; the smallest value comes
    // back through the pointer.
    EXPECT_EQ(ArgMin(values, 4, &smallest), 1);
    EXPECT_EQ(smallest, 2);
}

TEST(NormalizeOrientation, TheDarkCornerEndsAtTheTopLeft)
{
    const cv::Size size(120, 80);
    const cv::Point darkCorners[] = {{0, 0}, {0, 60}, {100, 60}, {100, 0}};
    for (const cv::Point& dark : darkCorners) {
        cv::Mat sheet(size, CV_8UC1, cv::Scalar(200));
        // A black 20-by-20 square at each corner in turn, on grey 200.
        sheet(cv::Rect(dark, cv::Size(20, 20))).setTo(0);
        const cv::Mat upright = NormalizeOrientation(sheet);
        ASSERT_FALSE(upright.empty());
        // The boxes are inset by one pixel and are 18 pixels wide, which keeps the test within the
        // output.
        EXPECT_LT(cv::mean(upright(cv::Rect(1, 1, 18, 18)))[0], 1) << "dark corner at " << dark;
        EXPECT_EQ(cv::mean(upright(cv::Rect(upright.cols - 19, upright.rows - 19, 18, 18)))[0], 200) << dark;
    }
}

TEST(NormalizeOrientation, EqualCornersKeepTheSheetAndSmallSheetsGiveNone)
{
    const cv::Mat sheet = Texture({60, 40}, 2);
    cv::Mat uniformCorners = sheet.clone();
    for (const cv::Rect& box : {cv::Rect(0, 0, 20, 20), cv::Rect(0, 20, 20, 20), cv::Rect(40, 20, 20, 20), cv::Rect(40, 0, 20, 20)})
        uniformCorners(box).setTo(100);
    // With all four corners equal, the sheet is not turned, but the output loses its last column
    // and last row (59 by 39).
    EXPECT_TRUE(Equal(NormalizeOrientation(uniformCorners), uniformCorners(cv::Rect(0, 0, 59, 39))));
    // A side shorter than 20 pixels, either width or height, gives an empty result.
    EXPECT_TRUE(NormalizeOrientation(cv::Mat(500, 19, CV_8UC1, cv::Scalar(0))).empty());
    EXPECT_TRUE(NormalizeOrientation(cv::Mat(19, 500, CV_8UC1, cv::Scalar(0))).empty());
}

TEST(RotateImage, SizesAreThoseOfThePixelCentres)
{
    const cv::Mat image = Texture({640, 480}, 4);
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        const bool quarter = angle == 90.0 || angle == 270.0;
        // Sizes are measured between pixel centres, one less than the input in each direction: 639
        // by 479, swapped by a quarter turn.
        EXPECT_EQ(RotateImage(image, angle, 0).size(), quarter ? cv::Size(479, 639) : cv::Size(639, 479)) << angle;
    }
    // At 0 degrees the output is the input without its last column and last row.
    EXPECT_TRUE(Equal(RotateImage(image, 0, 0), image(cv::Rect(0, 0, 639, 479))));
}

TEST(RotateImage, QuarterAndHalfTurnsMatchExactRotationInside)
{
    // 90 degrees turns clockwise on screen. Rounding of sin and cos at the turned edge can push a
    // pixel just outside (fill) or to the neighbour's weight: row 0 and column 0 are not compared,
    // and the interior may truncate one below.
    const cv::Mat image = Texture({640, 480}, 9);
    const std::pair<double, cv::RotateFlags> turns[] = {
        {90, cv::ROTATE_90_CLOCKWISE}, {180, cv::ROTATE_180}, {270, cv::ROTATE_90_COUNTERCLOCKWISE}};
    for (const auto& [angle, flag] : turns) {
        const cv::Mat rotated = RotateImage(image, angle, 0);
        cv::Mat exact;
        cv::rotate(image, exact, flag);
        // The rectangle starts at 1 and is cols-1 wide, so it reaches the last column.
        const cv::Rect inner(1, 1, rotated.cols - 1, rotated.rows - 1);
        cv::Mat difference;
        // A signed 16-bit result keeps negative differences, which 8-bit subtraction would
        // saturate to 0; the range 0..1 then means the output is either exact or one below it.
        cv::subtract(exact(inner), rotated(inner), difference, cv::noArray(), CV_16S);
        double smallest = 0, largest = 0;
        cv::minMaxLoc(difference, &smallest, &largest);
        EXPECT_GE(smallest, 0) << angle;
        EXPECT_LE(largest, 1) << angle;
    }
}

TEST(RotateImage, FillsWhatComesFromOutside)
{
    const cv::Mat image(40, 40, CV_8UC1, cv::Scalar(50));
    const cv::Mat rotated = RotateImage(image, 45, 255);
    // At 45 degrees the corners of the output come from outside the input and take the fill 255,
    // while the centre keeps the input's 50.
    EXPECT_EQ(rotated.at<uchar>(0, 0), 255);
    EXPECT_EQ(rotated.at<uchar>(rotated.rows / 2, rotated.cols / 2), 50);
}
