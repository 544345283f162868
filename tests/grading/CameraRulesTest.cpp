// Camera grading's pure rules: the view crop, the acceptance of a found sheet and the finder order.
#include "CameraSheetAcceptance.h"
#include "CameraViewCrop.h"
#include "FindSheet.h"
#include "RecognitionStatus.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

// The frame is 640 by 480, so a pair of opposite margins may add up to at most 477 vertically and
// 637 horizontally; 239 + 239 = 478 and 0 + 638 = 638 reach the limit, while 238 + 239 and 318 +
// 319 stay one pixel below it.
TEST(CameraViewCrop, MarginsAreCorrectedForTheFrame)
{
    struct Case {
        ViewCrop given;
        ViewCrop corrected;
    };
    const cv::Size frame(640, 480);
    const Case cases[] = {
        {{true, 10, 10, 10, 10}, {true, 10, 10, 10, 10}},
        {{true, 300, 200, 0, 0}, {true, 0, 1, 0, 1}},      // the pair reaches H - 2: both dropped, bottom 1
        {{true, 480, 5, 640, 7}, {true, 0, 5, 0, 7}},      // a margin as large as the frame is dropped
        {{true, 239, 239, 0, 638}, {true, 0, 1, 0, 1}},
        {{true, 238, 239, 318, 319}, {true, 238, 239, 318, 319}},  // two pixels left between each pair
    };
    for (const Case& c : cases) {
        // Only the four margins are compared; the enabled flag and the fill colour are not checked
        // here.
        const ViewCrop got = CorrectViewCrop(c.given, frame);
        EXPECT_EQ(std::make_tuple(got.up, got.down, got.left, got.right),
                  std::make_tuple(c.corrected.up, c.corrected.down, c.corrected.left, c.corrected.right))
            << c.given.up << "/" << c.given.down << "/" << c.given.left << "/" << c.given.right;
    }
}

// With 10-pixel margins the outline is drawn on row and column 10 and on column 630 and row 470,
// and the rectangle inside it starts at 11: 640 − 10 − 11 = 619 wide and 480 − 10 − 11 = 459 high.
TEST(CameraViewCrop, MarginsArePaintedOutsideABlackOutline)
{
    for (const bool white : {true, false}) {
        cv::Mat grey(480, 640, CV_8UC1, cv::Scalar(128));
        const ViewCrop crop = CorrectViewCrop({true, 10, 10, 10, 10, white}, grey.size());
        // ApplyViewCrop paints into grey in place and returns the region left inside the outline.
        EXPECT_EQ(ApplyViewCrop(grey, crop), cv::Rect(11, 11, 619, 459));
        const uchar fill = white ? 255 : 0;
        EXPECT_EQ(grey.at<uchar>(5, 320), fill);
        EXPECT_EQ(grey.at<uchar>(475, 320), fill);
        EXPECT_EQ(grey.at<uchar>(240, 5), fill);
        EXPECT_EQ(grey.at<uchar>(240, 635), fill);
        for (const cv::Point outline : {cv::Point(10, 240), cv::Point(630, 240), cv::Point(320, 10), cv::Point(320, 470)})
            EXPECT_EQ(grey.at<uchar>(outline), 0) << outline.x << "," << outline.y;
        // The corners of the returned rectangle keep the original grey of 128.
        EXPECT_EQ(grey.at<uchar>(11, 11), 128);
        EXPECT_EQ(grey.at<uchar>(469, 629), 128);
    }
}

// With the reference 400 by 300 and 5 passed as the tolerance argument, the cases sit on both
// sides of each bound: a width of 420 is refused and 419 accepted, and a height of 315 and a width
// of 380 are refused. Without a reference, the status turns to the camera-can-be-lowered hint at
// 416 of 640 usable pixels (0.65) and not at 417, nor at 400 of 600.
TEST(CameraSheetAcceptance, SmallAndMisSizedSheetsAreDroppedAndTheRestGetAHeightHint)
{
    using Kind = SheetFinderKind;
    struct Case {
        cv::Size sheet;
        Kind finder;
        cv::Size reference;
        int usableWidth;
        bool accepted;
        std::optional<int> status;
    };
    const cv::Size none;
    const cv::Size ref(400, 300);
    const Case cases[] = {
        {{240, 400}, Kind::ClosedRegion, none, 640, false, std::nullopt},   // too narrow: silent
        {{400, 99}, Kind::EdgeFitting, none, 640, false, std::nullopt},     // too low: silent
        {{420, 300}, Kind::ClosedRegion, ref, 640, false, RecognitionStatus::kWrongSheetSize},
        {{419, 300}, Kind::ClosedRegion, ref, 640, true, RecognitionStatus::kSheetFound},
        {{400, 315}, Kind::ClosedRegion, ref, 640, false, RecognitionStatus::kWrongSheetSize},
        {{380, 300}, Kind::ClosedRegion, ref, 640, false, RecognitionStatus::kWrongSheetSize},
        {{420, 300}, Kind::EdgeFitting, ref, 640, true, RecognitionStatus::kSheetFound},  // checks itself
        {{420, 300}, Kind::ClosedRegion, {400, 0}, 640, true, RecognitionStatus::kSheetFound},
        {{416, 300}, Kind::ClosedRegion, none, 640, true, RecognitionStatus::kCameraCanBeLowered},  // 0.65
        {{417, 300}, Kind::ClosedRegion, none, 640, true, RecognitionStatus::kSheetFound},
        {{400, 300}, Kind::ClosedRegion, none, 600, true, RecognitionStatus::kSheetFound},  // crop narrows the frame
    };
    for (const Case& c : cases) {
        const SheetAcceptance got = JudgeCameraSheet(c.sheet, c.finder, c.reference, 5, c.usableWidth);
        EXPECT_EQ(got.accepted, c.accepted) << c.sheet.width << "x" << c.sheet.height;
        EXPECT_EQ(got.status, c.status) << c.sheet.width << "x" << c.sheet.height;
    }
}

// The selection decides the order: 0 runs only the edge finder, 1 runs edge and falls back to
// closed on a miss, 2 runs only closed, and 3 runs closed then edge even when closed misses; −1
// behaves as closed only.
TEST(CameraFinderOrder, EachListItemRunsItsFindersAndNamesTheOneThatFound)
{
    struct Case {
        int algorithm;
        bool edgeFinds, closedFinds;
        std::vector<std::string> calls;
        std::optional<SheetFinderKind> found;
    };
    using Kind = SheetFinderKind;
    const Case cases[] = {
        {0, false, true, {"edge"}, std::nullopt},
        {1, false, true, {"edge", "closed"}, Kind::ClosedRegion},
        {1, true, true, {"edge"}, Kind::EdgeFitting},
        {2, true, false, {"closed"}, std::nullopt},
        {3, false, false, {"closed", "edge"}, std::nullopt},
        {3, true, false, {"closed", "edge"}, Kind::EdgeFitting},
        {-1, true, true, {"closed"}, Kind::ClosedRegion},  // no selection
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        auto finder = [&calls](const char* name, bool finds) {
            return [&calls, name, finds](const cv::Mat&, int, CornerList&, RecognitionSink&) {
                calls.push_back(name);
                return finds ? cv::Mat(300, 400, CV_8UC1) : cv::Mat();
            };
        };
        const SheetFinders finders{finder("edge", c.edgeFinds), finder("closed", c.closedFinds)};
        const std::optional<FoundSheet> found =
            FindSheet(c.algorithm, cv::Mat(480, 640, CV_8UC1), 50, finders, nullptr, NullRecognitionSink());
        EXPECT_EQ(calls, c.calls) << c.algorithm;
        // Only the finder that produced the sheet is compared, not the sheet itself.
        EXPECT_EQ(found ? std::optional(found->finder) : std::nullopt, c.found) << c.algorithm;
    }
}

} // namespace

#include "CameraWindowSettings.h"

namespace {

// Each pair of cases sits on the two ends of a band, so 2 and 3, 6 and 7, 11 and 12 and so on show
// where the picture changes; 70 and above share the last picture.
TEST(CameraFillRatio, EachPercentageShowsThePictureOfItsBand)
{
    const std::pair<int, const char*> cases[] = {
        {0, "res/blackrate.bmp"},        {2, "res/blackrate.bmp"},        {3, "res/blackrate_0.05.bmp"},
        {6, "res/blackrate_0.05.bmp"},   {7, "res/blackrate_0.1.bmp"},    {11, "res/blackrate_0.1.bmp"},
        {12, "res/blackrate_0.15.bmp"},  {16, "res/blackrate_0.15.bmp"},  {17, "res/blackrate_0.2.bmp"},
        {29, "res/blackrate_0.2.bmp"},   {30, "res/blackrate_0.4.bmp"},   {44, "res/blackrate_0.4.bmp"},
        {45, "res/blackrate_0.5.bmp"},   {54, "res/blackrate_0.5.bmp"},   {55, "res/blackrate_0.6.bmp"},
        {69, "res/blackrate_0.6.bmp"},   {70, "res/blackrate_0.8.bmp"},   {100, "res/blackrate_0.8.bmp"},
    };
    for (const auto& [percent, picture] : cases)
        EXPECT_EQ(FillRatioPicture(percent), picture) << percent;
}

// The two list items map to 2 and 0, the selections that in FindSheet run only the closed-region
// finder or only the edge finder.
TEST(CameraFinderList, ItemsAreFoundByTheirText)
{
    EXPECT_EQ(CameraFinderIndex("封闭域算法（单算法）"), 2);
    EXPECT_EQ(CameraFinderIndex("边拟合算法（单算法）"), 0);
    EXPECT_EQ(CameraFinderIndex("1"), -1);  // the missing-key default selects nothing
}

} // namespace
