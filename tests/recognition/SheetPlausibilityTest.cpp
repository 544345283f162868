// The check of a found sheet: the layout the right way up at the printed border's corners, and nothing else.
#include "SheetPlausibility.h"

#include "CardCatalog.h"
#include "RecognitionStatus.h"
#include "SheetRenderer.h"
#include "SheetWarp.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kDarkOffset = 50;

struct Scene {
    std::unique_ptr<Card> card;
    cv::Mat picture;
    CornerList corners;  // of the printed border
};

// A filled-in sheet on its paper, lying a little tilted on a dark desk in a camera frame.
Scene DeskScene(const char* layout)
{
    Scene scene;
    scene.card = CreateCard(layout);
    const SheetMarks marks{std::string(scene.card->getcodenum(), '7'), {{1, "A"}, {2, "BC"}, {3, "D"}}};
    SceneOptions options;
    options.pictureSize = cv::Size(640, 480);
    options.sheetShare = 0.75;
    options.rotationDegrees = 2.0;
    options.paperMargin = 0.06;
    const PlacedSheet placed = PlaceInScene(RenderSheet(*scene.card, marks, RenderOptions{}).image, options);
    scene.picture = placed.picture;
    scene.corners = placed.corners;
    return scene;
}

// Each corner moved `share` of the way from the quadrilateral's centre outward (negative: inward).
CornerList Scaled(const CornerList& corners, double share)
{
    cv::Point2d centre;
    for (const cv::Point& corner : corners)
        centre += cv::Point2d(corner) * 0.25;
    CornerList scaled;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d moved = centre + (cv::Point2d(corners[i]) - centre) * (1.0 + share);
        scaled[i] = cv::Point(cvRound(moved.x), cvRound(moved.y));
    }
    return scaled;
}

TEST(SheetPlausibility, OnlyTheBorderCornersTheRightWayUpPass)
{
    for (const char* layout : {"card20h", "card40v", "card30h_mini"}) {
        const Scene scene = DeskScene(layout);
        const auto check = [&](const CornerList& corners, bool upsideDown) {
            cv::Mat sheet = NormalizeOrientation(WarpSheet(scene.picture, corners));
            if (upsideDown)
                cv::rotate(sheet, sheet, cv::ROTATE_180);
            return qmk::SheetRefusal(scene.picture, corners, sheet, *scene.card, kDarkOffset);
        };
        SCOPED_TRACE(layout);
        EXPECT_EQ(check(scene.corners, false), std::nullopt);
        // A finder's orientation step fooled: every mark would be read from the wrong cell.
        EXPECT_EQ(check(scene.corners, true), RecognitionStatus::kNoOrientationMark);
        // Corners out on the paper short of its edge, and a little inside the border.
        EXPECT_EQ(check(Scaled(scene.corners, 0.09), false), RecognitionStatus::kNoPrintedBorder);
        EXPECT_EQ(check(Scaled(scene.corners, -0.06), false), RecognitionStatus::kNoPrintedBorder);
    }
}

TEST(SheetPlausibility, ASheetOfAnotherTypeIsRefusedAsSuch)
{
    // The same grid with the options running the other way: border and mark where the key's are.
    const Scene scene = DeskScene("card20h");
    const cv::Mat sheet = NormalizeOrientation(WarpSheet(scene.picture, scene.corners));
    EXPECT_EQ(qmk::SheetRefusal(scene.picture, scene.corners, sheet, *CreateCard("card20v"), kDarkOffset),
              RecognitionStatus::kWrongSheetType);
}

TEST(SheetPlausibility, SheetsTooSmallToReadOrNotGreyAreRefused)
{
    const Scene scene = DeskScene("card20h");
    const cv::Mat sheet = NormalizeOrientation(WarpSheet(scene.picture, scene.corners));
    cv::Mat tiny;
    cv::resize(sheet, tiny, cv::Size(scene.card->getxnum() * 3, scene.card->getynum() * 3));
    const std::optional<int> unreadable = RecognitionStatus::kSheetImplausible;
    EXPECT_EQ(qmk::SheetRefusal(scene.picture, scene.corners, tiny, *scene.card, kDarkOffset), unreadable);
    cv::Mat colour;
    cv::merge(std::vector<cv::Mat>(3, sheet), colour);
    EXPECT_EQ(qmk::SheetRefusal(scene.picture, scene.corners, colour, *scene.card, kDarkOffset), unreadable);
    EXPECT_EQ(qmk::SheetRefusal(scene.picture, scene.corners, cv::Mat(), *scene.card, kDarkOffset), unreadable);
}

} // namespace
