// The edge-fitting finder on drawn pictures: its status codes, both variants' success and its guards.
#include "EdgeFittingFinder.h"

#include "EdgeFitCornerCleanup.h"
#include "RecordingSink.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

// Grey levels for the ground and the sheet, and the side in pixels of the black square that
// QuadPicture draws near the sheet's bottom-right corner.
constexpr int kBackground = 40;
constexpr int kPaper = 220;
constexpr int kMarkSide = 30;

// The folder variant works on 600 x 800 pictures and the camera variant on 640 x 480 frames; each
// params helper below is built for one of these sizes.
const cv::Size kWorking(600, 800);
const cv::Size kFrame(640, 480);

using Quad = std::vector<cv::Point>; // top-left, top-right, bottom-right, bottom-left

// A light quadrilateral on a dark ground with a black mark just inside its bottom-right corner.
cv::Mat QuadPicture(cv::Size size, const Quad& quad)
{
    cv::Mat picture(size, CV_8UC1, cv::Scalar(kBackground));
    cv::fillConvexPoly(picture, quad, cv::Scalar(kPaper));
    // The mark's top-left is the bottom-right corner minus 36 on each axis, so the 30-pixel square
    // ends 6 pixels inside that corner. For kUpright, the corner (540, 720) gives a square from
    // (504, 684) to (534, 714).
    const cv::Point mark = quad[2] - cv::Point(kMarkSide + 6, kMarkSide + 6);
    cv::rectangle(picture, cv::Rect(mark, cv::Size(kMarkSide, kMarkSide)), cv::Scalar(0), cv::FILLED);
    return picture;
}

// A flat picture with no edges at all; the search fails on it before it finds a top edge.
cv::Mat Uniform(cv::Size size)
{
    return cv::Mat(size, CV_8UC1, cv::Scalar(kBackground));
}

// A light band over the whole width: flat top and bottom edges, nothing steep on either side.
cv::Mat HorizontalBand(cv::Size size, int top, int bottom)
{
    // rowRange is half-open, so rows top to bottom - 1 become paper.
    cv::Mat picture = Uniform(size);
    picture.rowRange(top, bottom).setTo(kPaper);
    return picture;
}

EdgeFitParams FolderParams(cv::Size working = kWorking)
{
    return FolderEdgeFitParams(50, working, {});
}

EdgeFitParams CameraParams()
{
    return CameraEdgeFitParams(50, kFrame, {});
}

// kUpright is 480 wide and 640 tall, which is the sheet size the folder success test expects.
// kCameraUpright is 400 x 440 and fits inside the 640 x 480 frame.
const Quad kUpright = {{60, 80}, {540, 80}, {540, 720}, {60, 720}};
const Quad kCameraUpright = {{120, 20}, {520, 20}, {520, 460}, {120, 460}};
// Sides leaning 76 degrees: parallel to each other, far from square to the top.
const Quad kParallelogram = {{200, 100}, {560, 100}, {410, 700}, {50, 700}};
// Its top-right corner lies right of the picture.
const Quad kTopRightOutside = {{250, 100}, {650, 100}, {500, 700}, {100, 700}};

// One picture that the folder variant must reject, the params to run it with, and the single
// status code it must report.
struct FailureCase {
    std::string name;
    cv::Mat picture;
    EdgeFitParams params;
    int code;
};

std::vector<FailureCase> FailureCases()
{
    // Bounds for a 700-wide reference while the picture is only 600 wide. The x = 650 corner of
    // kTopRightOutside lies inside those bounds but outside the picture.
    EdgeFitParams widerThanPicture = FolderParams({700, 800});
    // The band from 100 to 350 stays above row 400, the middle of an 800-row picture, so no bottom
    // edge is found. The band from 100 to 700 gives a top and a bottom but no steep side. In
    // TopLeans the top climbs 90 pixels over 400, and in RightSideLeans the right side runs from
    // 560 to 420 while the left side stays upright.
    return {
        {"NothingAnywhere", Uniform(kWorking), FolderParams(), RecognitionStatus::kNoTopEdge},
        {"NothingInTheBottomHalf", HorizontalBand(kWorking, 100, 350), FolderParams(),
         RecognitionStatus::kNoBottomEdge},
        {"OnlyFlatSegmentsLeft", HorizontalBand(kWorking, 100, 700), FolderParams(), RecognitionStatus::kNoLeftEdge},
        {"SheetRunsOffTheRight", QuadPicture(kWorking, {{100, 100}, {650, 100}, {650, 700}, {100, 700}}),
         FolderParams(), RecognitionStatus::kNoRightEdge},
        // Only shallow segments can be a top or bottom: the sides reaching into the bottom half are not.
        {"SheetRunsOffTheBottom", QuadPicture(kWorking, {{100, 100}, {500, 100}, {500, 850}, {100, 850}}),
         FolderParams(), RecognitionStatus::kNoBottomEdge},
        {"TopLeans", QuadPicture(kWorking, {{100, 100}, {500, 190}, {500, 700}, {100, 700}}), FolderParams(),
         RecognitionStatus::kTopBottomNotParallel},
        {"RightSideLeans", QuadPicture(kWorking, {{100, 100}, {560, 100}, {420, 700}, {100, 700}}), FolderParams(),
         RecognitionStatus::kLeftRightNotParallel},
        {"CornerOutsideThePicture", QuadPicture(kWorking, kTopRightOutside), FolderParams(),
         RecognitionStatus::kSheetNotStraight},
        // Bounds from a reference wider than the picture must not let the corner through.
        {"CornerOutsideThePictureInsideTheReference", QuadPicture(kWorking, kTopRightOutside), widerThanPicture,
         RecognitionStatus::kSheetNotStraight},
        {"Parallelogram", QuadPicture(kWorking, kParallelogram), FolderParams(),
         RecognitionStatus::kEdgesNotPerpendicular},
    };
}

// Every case gets a fresh finder and sink. The folder variant must return an empty Mat, report
// exactly one code and show no pictures.
TEST(EdgeFittingFinder, EachFailureSendsExactlyItsCode)
{
    for (const FailureCase& c : FailureCases()) {
        SCOPED_TRACE(c.name);
        EdgeFittingFinder finder;
        RecordingSink sink;
        CornerList corners{};
        EXPECT_TRUE(LocateCardEdgeFittingEx(finder, c.picture, corners, c.params, sink).empty());
        EXPECT_EQ(sink.codes, std::vector<int>{c.code});
        EXPECT_TRUE(sink.images.empty());
    }
}

// The tolerance applies to each axis separately, so a point may be off by the full tolerance in
// both x and y.
void ExpectNear(cv::Point actual, cv::Point expected, int tolerance)
{
    EXPECT_LE(std::abs(actual.x - expected.x), tolerance) << actual << " vs " << expected;
    EXPECT_LE(std::abs(actual.y - expected.y), tolerance) << actual << " vs " << expected;
}

// The mark drawn at the sheet's bottom-right must end up in the top-left corner box.
void ExpectMarkAtTopLeft(const cv::Mat& sheet)
{
    // Compares the mean grey of the 20 x 20 boxes in the top-left and bottom-right corners; the
    // black mark lowers the top-left mean only if the sheet came out turned so that the mark lies
    // there.
    const cv::Rect box(0, 0, 20, 20);
    const double topLeft = cv::mean(sheet(box))[0];
    const double bottomRight = cv::mean(sheet(box + cv::Point(sheet.cols - 20, sheet.rows - 20)))[0];
    EXPECT_LT(topLeft, bottomRight);
}

TEST(EdgeFittingFinder, FolderVariantReturnsTheSheetAndItsCornersSilently)
{
    EdgeFittingFinder finder;
    RecordingSink sink;
    CornerList corners{};
    const cv::Mat sheet = LocateCardEdgeFittingEx(finder, QuadPicture(kWorking, kUpright), corners, FolderParams(), sink);

    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet.type(), CV_8UC1);
    EXPECT_TRUE(sink.codes.empty());
    EXPECT_TRUE(sink.images.empty());
    // The finder writes its corners as top-left, bottom-left, bottom-right, top-right, so indices
    // 0, 3, 2, 1 of the quad's top-left, top-right, bottom-right, bottom-left order are picked.
    const CornerList expected = {kUpright[0], kUpright[3], kUpright[2], kUpright[1]};
    for (int i = 0; i < 4; ++i)
        ExpectNear(corners[i], expected[i], 3);
    // The quad spans 540 - 60 = 480 by 720 - 80 = 640 pixels, and the test allows 6 pixels either
    // way.
    EXPECT_NEAR(sheet.cols, 480, 6);
    EXPECT_NEAR(sheet.rows, 640, 6);
    ExpectMarkAtTopLeft(sheet);
}

// The camera variant sends every step picture to kSheetPictureControlId as a frame-sized BGR
// image, and reports kSheetFound once.
TEST(EdgeFittingFinder, CameraVariantShowsSixStepsThenReportsTheSheet)
{
    EdgeFittingFinder finder;
    RecordingSink sink;
    const cv::Mat sheet = LocateCardEdgeFitting(finder, QuadPicture(kFrame, kCameraUpright), CameraParams(), sink);

    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sink.codes, std::vector<int>{RecognitionStatus::kSheetFound});
    ASSERT_EQ(sink.images.size(), 6u);
    for (const RecordingSink::ShownImage& shown : sink.images) {
        EXPECT_EQ(shown.controlId, kSheetPictureControlId);
        EXPECT_EQ(shown.picture.size(), kFrame);
        EXPECT_EQ(shown.picture.type(), CV_8UC3);
    }
    // The last picture carries the corner circles; the first is the bare binarised frame.
    const cv::Vec3b red(0, 0, 255);
    // circleTop + (0, 20) and kCameraUpright[0] + (0, 10) are the same pixel, 10 below the
    // top-left corner. That pixel must be pure red (BGR 0, 0, 255) in the last picture and must
    // not be red in the first.
    const cv::Point circleTop = kCameraUpright[0] + cv::Point(0, -10);
    EXPECT_NE(sink.images.front().picture.at<cv::Vec3b>(circleTop + cv::Point(0, 20)), red);
    EXPECT_EQ(sink.images.back().picture.at<cv::Vec3b>(kCameraUpright[0] + cv::Point(0, 10)), red);
    ExpectMarkAtTopLeft(sheet);
}

// On a flat frame only the first step picture is shown before kNoTopEdge stops the run.
TEST(EdgeFittingFinder, CameraVariantStopsShowingWhereTheSearchFails)
{
    EdgeFittingFinder finder;
    RecordingSink sink;
    EXPECT_TRUE(LocateCardEdgeFitting(finder, Uniform(kFrame), CameraParams(), sink).empty());
    EXPECT_EQ(sink.codes, std::vector<int>{RecognitionStatus::kNoTopEdge});
    EXPECT_EQ(sink.images.size(), 1u);
}

// Even though the result is empty, the corners found before the perpendicularity check are still
// written out, within 4 pixels.
TEST(EdgeFittingFinder, FolderCornersAreKeptWhenOnlyPerpendicularityFails)
{
    EdgeFittingFinder finder;
    RecordingSink sink;
    CornerList corners{};
    EXPECT_TRUE(
        LocateCardEdgeFittingEx(finder, QuadPicture(kWorking, kParallelogram), corners, FolderParams(), sink).empty());
    const CornerList expected = {kParallelogram[0], kParallelogram[3], kParallelogram[2], kParallelogram[1]};
    for (int i = 0; i < 4; ++i)
        ExpectNear(corners[i], expected[i], 4);
}

// The first run measures the sheet, and every case then sets a reference relative to that size.
// For a width of 400, 400 * 100 / 104 = 384 must still pass, while 400 * 100 / 110 = 363 must
// fail. A 90% height fails as well, and a zero reference width counts as no reference.
TEST(EdgeFittingFinder, CameraSizeCheckAgainstTheReferenceSheet)
{
    const cv::Mat picture = QuadPicture(kFrame, kCameraUpright);
    EdgeFittingFinder finder;
    RecordingSink first;
    const cv::Size size = LocateCardEdgeFitting(finder, picture, CameraParams(), first).size();
    ASSERT_FALSE(size.empty());

    struct Case {
        cv::Size reference;
        int code;
    };
    const Case cases[] = {
        {size, RecognitionStatus::kSheetFound},
        {{size.width * 100 / 104, size.height}, RecognitionStatus::kSheetFound},
        {{size.width * 100 / 110, size.height}, RecognitionStatus::kWrongSheetSize},
        {{size.width, size.height * 100 / 90}, RecognitionStatus::kWrongSheetSize},
        {{0, size.height / 2}, RecognitionStatus::kSheetFound}, // no reference yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EdgeFitParams params = CameraParams();
        params.referenceSheet = c.reference;
        RecordingSink sink;
        const cv::Mat sheet = LocateCardEdgeFitting(finder, picture, params, sink);
        // A sheet comes back exactly when the reported code is kSheetFound.
        EXPECT_EQ(sheet.empty(), c.code != RecognitionStatus::kSheetFound);
        EXPECT_EQ(sink.codes, std::vector<int>{c.code});
    }
}

// Zero precisions, a negative gap and a NaN scale must not stop the search; the test expects the
// sheet to be found with these settings.
TEST(EdgeFittingFinder, UnusableLineSearchSettingsAreForcedIntoRange)
{
    EdgeFitParams params = CameraParams();
    params.pixelPrecision = 0;
    params.anglePrecision = 0;
    params.lineGap = -4;
    params.edgeScale = std::numeric_limits<float>::quiet_NaN();
    EdgeFittingFinder finder;
    RecordingSink sink;
    EXPECT_FALSE(LocateCardEdgeFitting(finder, QuadPicture(kFrame, kCameraUpright), params, sink).empty());
    EXPECT_EQ(sink.codes, std::vector<int>{RecognitionStatus::kSheetFound});
}

// With corner cleanup on, the sheet must still be produced and must keep its orientation.
TEST(EdgeFittingFinder, CameraCornerCleanupKeepsTheSheet)
{
    EdgeFitParams params = CameraParams();
    params.cleanCorners = true;
    params.blackBorderCutValue = 3;
    EdgeFittingFinder finder;
    RecordingSink sink;
    const cv::Mat sheet = LocateCardEdgeFitting(finder, QuadPicture(kFrame, kCameraUpright), params, sink);
    ASSERT_FALSE(sheet.empty());
    ExpectMarkAtTopLeft(sheet);
}

// An empty picture and a 3-channel picture are both turned away before any search, so no code is
// reported.
TEST(EdgeFittingFinder, PicturesItCannotTakeGiveNoSheetAndNoCode)
{
    cv::Mat colour;
    cv::cvtColor(QuadPicture(kWorking, kUpright), colour, cv::COLOR_GRAY2BGR);
    for (const cv::Mat& picture : {cv::Mat(), colour}) {
        EdgeFittingFinder finder;
        RecordingSink sink;
        CornerList corners{};
        EXPECT_TRUE(LocateCardEdgeFittingEx(finder, picture, corners, FolderParams(), sink).empty());
        EXPECT_TRUE(sink.codes.empty());
    }
}

// One finder alternates between 640 x 480 camera runs and 600 x 800 folder runs, twice over, and
// every run must succeed.
TEST(EdgeFittingFinder, OneFinderServesRepeatedRunsOfDifferentSizes)
{
    EdgeFittingFinder finder;
    for (int run = 0; run < 2; ++run) {
        RecordingSink camera;
        EXPECT_FALSE(LocateCardEdgeFitting(finder, QuadPicture(kFrame, kCameraUpright), CameraParams(), camera).empty());
        RecordingSink folder;
        CornerList corners{};
        EXPECT_FALSE(
            LocateCardEdgeFittingEx(finder, QuadPicture(kWorking, kUpright), corners, FolderParams(), folder).empty());
    }
}

// CleanSheetCorners must leave the sheet outside the patch at 200 in both cases.
TEST(EdgeFitCornerCleanup, FillsOnlyCornerRegionsSmallerThanTheArea)
{
    // A 3 x 3 dark patch in the top-left corner of a light 20 x 20 sheet: its fill covers 9 pixels.
    cv::Mat sheet(20, 20, CV_8UC1, cv::Scalar(200));
    sheet(cv::Rect(0, 0, 3, 3)).setTo(50);
    struct Case {
        int cornerArea;
        int patchValue;
    };
    // With an area of 9, the 9-pixel patch keeps its value of 50. With an area of 10, it is filled
    // with 0.
    for (const Case& c : {Case{9, 50}, Case{10, 0}}) {
        cv::Mat cleaned = sheet.clone();
        CleanSheetCorners(cleaned, c.cornerArea);
        EXPECT_EQ(cv::countNonZero(cleaned(cv::Rect(0, 0, 3, 3)) != c.patchValue), 0) << c.cornerArea;
        EXPECT_EQ(cv::countNonZero(cleaned(cv::Rect(3, 3, 17, 17)) != 200), 0) << c.cornerArea;
    }
}

} // namespace
