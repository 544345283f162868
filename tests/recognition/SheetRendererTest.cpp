// The test-sheet renderer and scene composer: sizes, where the sheet lands, and repeatability.
#include "CardCatalog.h"
#include "SheetRenderer.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace {

// An unmarked sheet at 30-pixel cells, used where only the print and its orientation mark matter.
cv::Mat BlankSheet(const Card& card)
{
    RenderOptions options;
    options.cellSize = 30;
    return RenderSheet(card, {}, options).image;
}

// The picture's grey level a short way from a corner toward the sheet's middle: inside the corner
// cell, past the frame.
int GreyNearCorner(const PlacedSheet& placed, int corner)
{
    // The centre is the mean of the four corners, so it does not depend on their order.
    cv::Point2d middle(0, 0);
    for (const cv::Point p : placed.corners)
        middle += cv::Point2d(p) * 0.25;
    const cv::Point2d from(placed.corners[corner]);
    const cv::Point at = from + (middle - from) * 0.06;
    // The picture must be single-channel 8-bit for at<uchar>; the point was rounded when it was
    // converted to cv::Point.
    return placed.picture.at<uchar>(at);
}

} // namespace

TEST(SheetRendererTest, SheetFillsTheRequestedSizeWithTheReadersCells)
{
    const auto card = CreateCard("card20v");
    RenderOptions options;
    options.size = cv::Size(500, 401);
    const RenderedSheet sheet = RenderSheet(*card, {}, options);
    EXPECT_EQ(sheet.image.size(), cv::Size(500, 401));
    EXPECT_EQ(sheet.image.type(), CV_8UC1);
    // card20v is 18 cells across and 16 down: cells are the image size divided by the grid, so
    // they need not be square or a whole number of pixels.
    EXPECT_FLOAT_EQ(sheet.cellWidth, 500.0f / 18.0f);
    EXPECT_FLOAT_EQ(sheet.cellHeight, 401.0f / 16.0f);
    // With default options each cell is 32 pixels, which gives 576 by 512.
    EXPECT_EQ(RenderSheet(*card, {}, {}).image.size(), cv::Size(18 * 32, 16 * 32));
}

TEST(SheetRendererTest, OrientationMarkLandsAtTheFirstCorner)
{
    const auto card = CreateCard("card20v");
    const cv::Mat sheet = BlankSheet(*card);
    // 33 degrees checks a turn that is not a quarter turn. Corner 0 must stay on the dark mark
    // (below 60) and the others on paper (above 200), so corners[0] always follows the sheet's
    // mark.
    for (const double rotation : {0.0, 90.0, 180.0, 270.0, 33.0}) {
        for (const double perspective : {0.0, 0.2}) {
            SceneOptions scene;
            scene.rotationDegrees = rotation;
            scene.perspective = perspective;
            const PlacedSheet placed = PlaceInScene(sheet, scene);
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", perspective " << perspective);
            EXPECT_LT(GreyNearCorner(placed, 0), 60);
            for (int corner = 1; corner < 4; ++corner)
                EXPECT_GT(GreyNearCorner(placed, corner), 200) << "corner " << corner;
        }
    }
}

TEST(SheetRendererTest, QuarterTurnMovesTheSheetsTopLeftToTheTopRight)
{
    const auto card = CreateCard("card20v");
    SceneOptions scene;
    scene.rotationDegrees = 90.0;
    const PlacedSheet placed = PlaceInScene(BlankSheet(*card), scene);
    // After a quarter turn the first corner lies in the picture's upper right quadrant.
    EXPECT_GT(placed.corners[0].x, scene.pictureSize.width / 2);
    EXPECT_LT(placed.corners[0].y, scene.pictureSize.height / 2);
    EXPECT_LT(placed.corners[3].x, placed.corners[0].x);  // the sheet's bottom-left is now its top-left
}

TEST(SheetRendererTest, ScenesRepeatForASeedAndCornersStayInThePicture)
{
    const auto card = CreateCard("card30h");
    const cv::Mat sheet = BlankSheet(*card);
    SceneOptions scene;
    // Every random effect is switched on, so repeatability covers clutter, jitter, light, blur and
    // noise together.
    scene.background = SceneBackground::Cluttered;
    scene.cornerJitter = 0.05;
    scene.unevenLight = 0.4;
    scene.blurSigma = 1.0;
    scene.noiseSigma = 5.0;
    scene.seed = 7;
    const PlacedSheet first = PlaceInScene(sheet, scene);
    const PlacedSheet again = PlaceInScene(sheet, scene);
    // An infinity norm of 0 means that no pixel differs.
    EXPECT_EQ(cv::norm(first.picture, again.picture, cv::NORM_INF), 0);
    EXPECT_EQ(first.corners, again.corners);
    scene.seed = 8;
    EXPECT_GT(cv::norm(first.picture, PlaceInScene(sheet, scene).picture, cv::NORM_INF), 0);

    // Corners given explicitly are clamped to the picture, which here is 800 by 600: (-40,10)
    // becomes (0,10), (900,-5) becomes (799,0) and (700,650) becomes (700,599).
    scene.corners = std::array<cv::Point2f, 4>{{{-40, 10}, {900, -5}, {700, 650}, {30, 500}}};
    const PlacedSheet clamped = PlaceInScene(sheet, scene);
    const CornerList expected{{{0, 10}, {799, 0}, {700, 599}, {30, 500}}};
    EXPECT_EQ(clamped.corners, expected);
}
