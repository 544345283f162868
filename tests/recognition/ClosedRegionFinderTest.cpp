// Closed-region finder on rendered sheets in scenes, on disturbed backgrounds and on hand-made masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "CardCatalog.h"
#include "ClosedRegionFinder.h"
#include "RecordingSink.h"
#include "SheetRenderer.h"
#include "SheetScene.h"

namespace {

cv::Mat FlatSheet()
{
    const std::unique_ptr<Card> card = CreateCard("card20v");
    return RenderSheet(*card, {"0123", {{1, "A"}, {5, "BD"}}}, {}).image;
}

PlacedSheet Scene(SceneBackground background, double rotation)
{
    SceneOptions options;
    options.background = background;
    options.rotationDegrees = rotation;
    options.sheetShare = 0.75;
    options.perspective = 0.05;
    return PlaceInScene(FlatSheet(), options);
}

// Whether every expected corner has a found corner within `tolerance` pixels each way.
bool CornersMatch(const CornerList& found, const CornerList& expected, int tolerance)
{
    return std::all_of(expected.begin(), expected.end(), [&](cv::Point want) {
        return std::any_of(found.begin(), found.end(), [&](cv::Point got) {
            return std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance;
        });
    });
}

bool IsCyclic(const CornerList& corners)
{
    // Cyclic order: the diagonals 0-2 and 1-3 cross, so 1 and 3 lie on opposite sides of line 0-2.
    const auto side = [&](cv::Point p) {
        const cv::Point a = corners[2] - corners[0], b = p - corners[0];
        return a.x * b.y - a.y * b.x;
    };
    return (side(corners[1]) > 0) != (side(corners[3]) > 0);
}

double BoxMean(const cv::Mat& image, cv::Point origin)
{
    return cv::mean(image(cv::Rect(origin, cv::Size(20, 20))))[0];
}

// A bright card pressed against a side of the picture, its other three sides rimmed in black, so that
// it cuts the background off at that side.
void PressNoteAgainst(cv::Mat& picture, cv::Rect note)
{
    constexpr int kRim = 4;
    cv::rectangle(picture, note, cv::Scalar(0), cv::FILLED);
    cv::Rect card(note.x + kRim, note.y + kRim, note.width - 2 * kRim, note.height - 2 * kRim);
    if (note.y == 0)
        card.y = 0, card.height += kRim;
    if (note.x == 0)
        card.x = 0, card.width += kRim;
    if (note.br().x == picture.cols)
        card.width += kRim;
    if (note.br().y == picture.rows)
        card.height += kRim;
    picture(card).setTo(230);
}

}  // namespace

TEST(ClosedRegionFinder, FindsTurnedSheetsOnDarkAndBrightBackgrounds)
{
    for (SceneBackground background : {SceneBackground::Dark, SceneBackground::Bright}) {
        for (double rotation : {0.0, 90.0, 180.0, 270.0}) {
            const std::string name = std::string(background == SceneBackground::Dark ? "dark" : "bright") +
                                     " background, turned " + std::to_string(static_cast<int>(rotation));
            PlacedSheet scene = Scene(background, rotation);
            CornerList corners{};
            RecordingSink sink;
            const cv::Mat sheet = LocateCardClosedRegionEx(scene.picture, corners, sink);
            ASSERT_FALSE(sheet.empty()) << name;
            EXPECT_TRUE(CornersMatch(corners, scene.corners, 2)) << name;
            EXPECT_TRUE(IsCyclic(corners)) << name;
            EXPECT_TRUE(sink.codes.empty()) << name;
            // Upright: the orientation mark is the dark top-left corner, the other corners are paper.
            EXPECT_LT(BoxMean(sheet, {2, 2}), 60) << name;
            for (cv::Point other : {cv::Point(2, sheet.rows - 22), cv::Point(sheet.cols - 22, sheet.rows - 22),
                                    cv::Point(sheet.cols - 22, 2)})
                EXPECT_GT(BoxMean(sheet, other), 150) << name;
            // The caller's picture is cleared outside the sheet; the sheet's middle is kept.
            EXPECT_EQ(scene.picture.at<uchar>(3, 3), 0) << name;
            EXPECT_GT(scene.picture.at<uchar>(scene.picture.rows / 2, scene.picture.cols / 2), 0) << name;
        }
    }
}

TEST(ClosedRegionFinder, CameraDriverShowsTheMaskInTheSheetPicture)
{
    PlacedSheet scene = Scene(SceneBackground::Dark, 0);
    RecordingSink sink;
    ASSERT_FALSE(LocateCardClosedRegion(scene.picture, sink).empty());
    ASSERT_EQ(sink.images.size(), 1u);
    EXPECT_EQ(sink.images[0].controlId, kSheetPictureControlId);
    EXPECT_EQ(sink.images[0].picture.size(), scene.picture.size());
    // The mask covers the sheet and leaves the background out.
    EXPECT_EQ(sink.images[0].picture.at<uchar>(scene.picture.rows / 2, scene.picture.cols / 2), 255);
    EXPECT_EQ(sink.images[0].picture.at<uchar>(3, 3), 0);
}

TEST(ClosedRegionFinder, NoSheetInPicturesWithoutAClosedRegion)
{
    struct Case {
        std::string name;
        cv::Mat picture;
    };
    SceneOptions touching;
    touching.corners = std::array<cv::Point2f, 4>{{{0, 40}, {500, 40}, {500, 560}, {0, 560}}};
    const Case cases[] = {
        {"uniform grey", cv::Mat(240, 320, CV_8UC1, cv::Scalar(128))},
        {"uniform black", cv::Mat(240, 320, CV_8UC1, cv::Scalar(0))},
        {"sheet touching the left edge", PlaceInScene(FlatSheet(), touching).picture},
        {"no picture", cv::Mat()},
    };
    for (const Case& c : cases) {
        cv::Mat picture = c.picture.clone();
        RecordingSink sink;
        EXPECT_TRUE(LocateCardClosedRegion(picture, sink).empty()) << c.name;
        EXPECT_TRUE(sink.images.empty()) << c.name;
    }
}

TEST(ClosedRegionFinder, ReportsOnlyTheFirstDisturbedSideAndStillFindsTheSheet)
{
    struct Case {
        std::string name;
        std::vector<cv::Rect> notes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"top middle", {{370, 0, 60, 40}}, {RecognitionStatus::kTopDisturbed}},
        {"top and left middles", {{370, 0, 60, 40}, {0, 270, 40, 60}}, {RecognitionStatus::kTopDisturbed}},
        {"right middle", {{760, 270, 40, 60}}, {RecognitionStatus::kRightDisturbed}},
        {"bottom middle", {{370, 560, 60, 40}}, {RecognitionStatus::kBottomDisturbed}},
    };
    for (const Case& c : cases) {
        PlacedSheet scene = Scene(SceneBackground::Dark, 0);
        for (const cv::Rect& note : c.notes)
            PressNoteAgainst(scene.picture, note);
        RecordingSink sink;
        EXPECT_FALSE(LocateCardClosedRegion(scene.picture, sink).empty()) << c.name;
        EXPECT_EQ(sink.codes, c.codes) << c.name;
    }
}

TEST(ClosedRegionFinder, FolderDriverHandsBackCornersEvenWhenTheSheetIsTooSmall)
{
    // A 16x16 framed square: corners are found, but the rectified sheet is under 20x20.
    cv::Mat picture(200, 200, CV_8UC1, cv::Scalar(100));
    cv::rectangle(picture, cv::Rect(90, 90, 16, 16), cv::Scalar(0), cv::FILLED);
    cv::rectangle(picture, cv::Rect(92, 92, 12, 12), cv::Scalar(255), cv::FILLED);
    const CornerList untouched{{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};
    CornerList corners = untouched;
    EXPECT_TRUE(LocateCardClosedRegionEx(picture, corners).empty());
    EXPECT_NE(corners, untouched);
    EXPECT_TRUE(CornersMatch(corners, {{{90, 90}, {105, 90}, {105, 105}, {90, 105}}}, 2));
    EXPECT_EQ(picture.at<uchar>(10, 10), 0);
}

TEST(ClosedRegionFinder, TiedSideMiddlesMakeTheDarkPixelsTheBackground)
{
    // The middles carry 0, 0, -1, -1: a bright strip along the top and left edges (label 0) and dark at
    // the right and bottom middles. On the tie the darker label -1 is the background, so the mask is
    // the set pixels' largest region, the square, which keeps clear of the frame.
    cv::Mat picture(200, 200, CV_8UC1, cv::Scalar(0));
    picture(cv::Rect(0, 0, 200, 6)).setTo(255);
    picture(cv::Rect(0, 0, 6, 200)).setTo(255);
    picture(cv::Rect(60, 60, 80, 80)).setTo(255);
    RecordingSink sink;
    const cv::Mat mask = ExtractSheetRegion(picture, sink);
    ASSERT_FALSE(mask.empty());
    EXPECT_EQ(mask.at<uchar>(100, 100), 255);
    EXPECT_EQ(mask.at<uchar>(3, 100), 0);
    EXPECT_TRUE(sink.codes.empty());
}

TEST(ClosedRegionFinder, CornersOfAMaskAndMasksTooThinToCut)
{
    cv::Mat rectangle = cv::Mat::zeros(120, 160, CV_8UC1);
    rectangle(cv::Rect(20, 30, 100, 60)).setTo(255);
    const std::optional<CornerList> corners = FindSheetCorners(rectangle);
    ASSERT_TRUE(corners.has_value());
    EXPECT_TRUE(CornersMatch(*corners, {{{20, 30}, {119, 30}, {119, 89}, {20, 89}}}, 1));
    EXPECT_TRUE(IsCyclic(*corners));

    // A shorter side under 3 pixels gives no blank squares: the outline stays one piece.
    cv::Mat bar = cv::Mat::zeros(120, 160, CV_8UC1);
    bar(cv::Rect(20, 50, 100, 2)).setTo(255);
    EXPECT_FALSE(FindSheetCorners(bar).has_value());
}
