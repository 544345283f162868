// Kinds of picture a teacher hands the program (scans and camera frames), drawn with known corners and marks.
#include "PictureClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <opencv2/core.hpp>

namespace {

constexpr double kPi = 3.141592653589793;
const cv::Size kA4At300Dpi(2480, 3508);
const cv::Size kCameraFrame(640, 480);

constexpr double kPaperMargin = 0.06;           // blank paper around a print, of its shorter side
constexpr double kPageMargin = 0.045;           // of an A4 page's width, for prints that fill the page
constexpr double kPortraitPrintAspect = 0.70;   // width / height of a print that fills a portrait page
constexpr double kUprightAspect = 0.74;         // width / height of an upright sheet in a camera frame
constexpr double kMaxRenderCell = 40.0;         // drawn at most this many pixels a cell, then enlarged
constexpr double kMinCameraSheetWidth = 280.0;  // of an upright sheet in a camera frame
constexpr double kMinCameraSheetSide = 260.0;

using Sb = SceneBackground;
constexpr Sb kLids[] = {Sb::WhiteLid, Sb::BlackLid};
constexpr Sb kWhiteLid[] = {Sb::WhiteLid};
constexpr Sb kBlackLid[] = {Sb::BlackLid};
constexpr Sb kPlainDesks[] = {Sb::Dark, Sb::Bright};
constexpr Sb kDarkDesk[] = {Sb::Dark};
constexpr Sb kBrightDesk[] = {Sb::Bright};
constexpr Sb kTexturedDesk[] = {Sb::Textured};
constexpr Sb kStripedDesk[] = {Sb::Striped};
constexpr Sb kDesks[] = {Sb::Dark, Sb::Bright, Sb::Textured};
constexpr Sb kAnyDesk[] = {Sb::Dark, Sb::Bright, Sb::Textured, Sb::Striped, Sb::Cluttered};

using enum GradingPath;
using enum SheetShape;

// name, path, shape, surroundings, tilt, keystone, blur, noise, uneven light
const PictureClass kClasses[] = {
    {"scan clean", Folder, Natural, kLids},
    {"scan white lid", Folder, Natural, kWhiteLid, 1.5, 0.0, 1.0, 3.0, 0.1},
    {"scan black lid", Folder, Natural, kBlackLid, 1.5, 0.0, 1.0, 3.0, 0.1},
    {"scan portrait page", Folder, PortraitPage, kLids, 1.0, 0.0, 1.0, 3.0, 0.1},
    {"scan half page", Folder, HalfPage, kLids, 1.5, 0.0, 1.0, 3.0, 0.1},
    {"scan harsh", Folder, Natural, kLids, 5.0, 0.02, 2.5, 10.0, 0.4},
    {"frame clean", Camera, Natural, kPlainDesks},
    {"frame dark desk", Camera, Natural, kDarkDesk, 4.0, 0.05, 0.8, 2.0, 0.15},
    {"frame bright desk", Camera, Natural, kBrightDesk, 4.0, 0.05, 0.8, 2.0, 0.15},
    {"frame textured desk", Camera, Natural, kTexturedDesk, 4.0, 0.05, 0.8, 2.0, 0.15},
    {"frame striped desk", Camera, Natural, kStripedDesk, 4.0, 0.05, 0.8, 2.0, 0.15},
    {"frame full height", Camera, FrameHeight, kDesks, 3.0, 0.04, 0.8, 2.0, 0.15},
    {"frame harsh", Camera, Natural, kAnyDesk, 10.0, 0.12, 1.4, 7.0, 0.4},
};

// Where the print lands: its size, its centre, its clockwise turn and its keystone.
struct Placement {
    cv::Size2d print;
    cv::Point2d centre;
    double degrees = 0.0;
    double keystone = 0.0;
    double paperMargin = kPaperMargin;
};

cv::Size2d TurnedBox(cv::Size2d size, double degrees)
{
    const double c = std::abs(std::cos(degrees * kPi / 180.0));
    const double s = std::abs(std::sin(degrees * kPi / 180.0));
    return {size.width * c + size.height * s, size.width * s + size.height * c};
}

// Top-left, top-right, bottom-right, bottom-left of the print as it lies in the picture.
std::array<cv::Point2f, 4> PrintCorners(const Placement& p)
{
    const double c = std::cos(p.degrees * kPi / 180.0);
    const double s = std::sin(p.degrees * kPi / 180.0);
    const double halfWidth = p.print.width / 2;
    const double halfHeight = p.print.height / 2;
    const double topHalfWidth = halfWidth * (1.0 - p.keystone);
    const cv::Point2d local[4] = {
        {-topHalfWidth, -halfHeight}, {topHalfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    std::array<cv::Point2f, 4> corners;
    for (int i = 0; i < 4; ++i) {
        // y grows downward, so this turns clockwise on screen.
        corners[i] = cv::Point2f(static_cast<float>(p.centre.x + c * local[i].x - s * local[i].y),
                                 static_cast<float>(p.centre.y + s * local[i].x + c * local[i].y));
    }
    return corners;
}

// A centre that keeps `box` inside the picture, anywhere in the room left; the middle when none is.
double CentreWithin(double picture, double box, cv::RNG& rng)
{
    const double room = picture - box;
    return room <= 0 ? picture / 2 : box / 2 + rng.uniform(0.0, room);
}

double PaperAround(cv::Size2d print, double margin)
{
    return 2 * margin * std::min(print.width, print.height);
}

// The layout with square cells, turned by quarters and tilted, taking `share` of the picture's width
// (scans) or of the room the picture leaves it (frames), anywhere on the picture with its paper.
Placement NaturalPlacement(const Card& card, const PictureClass& c, cv::Size picture, int turn, cv::RNG& rng)
{
    Placement p;
    p.degrees = 90.0 * turn + rng.uniform(-c.maxTiltDegrees, c.maxTiltDegrees);
    p.keystone = rng.uniform(0.0, c.maxKeystone);
    const cv::Size2d unit(static_cast<double>(card.getxnum()) / card.getynum(), 1.0);
    const cv::Size2d box = TurnedBox(unit, p.degrees);
    double scale = 0.0;
    if (c.path == GradingPath::Folder) {
        scale = std::min(rng.uniform(0.70, 0.85) * picture.width / box.width, 0.85 * picture.height / box.height);
    } else {
        // The camera window drops sheets under 250 pixels wide (the camera should come lower), and the
        // edge-fitting finder's default votes ask for sides of half the frame's height; but the sheet
        // stays in the frame.
        const double fit = std::min(picture.width / box.width, picture.height / box.height);
        const double least = std::max(kMinCameraSheetWidth / unit.width, kMinCameraSheetSide / std::min(unit.width, 1.0));
        scale = std::min(std::max(rng.uniform(0.60, 0.85) * fit, least), 0.95 * fit);
    }
    p.print = unit * scale;
    const double paper = PaperAround(p.print, p.paperMargin);
    p.centre = {CentreWithin(picture.width, box.width * scale + paper, rng),
                CentreWithin(picture.height, box.height * scale + paper, rng)};
    return p;
}

// A portrait print filling an A4 page that lies on the glass, upright or upside down.
Placement PortraitPagePlacement(const PictureClass& c, cv::Size picture, int turn, cv::RNG& rng)
{
    Placement p;
    p.degrees = 180.0 * (turn % 2) + rng.uniform(-c.maxTiltDegrees, c.maxTiltDegrees);
    const double width = picture.width * (1.0 - 2 * kPageMargin);
    p.print = {width, width / kPortraitPrintAspect};
    p.paperMargin = kPageMargin * picture.width / width;
    const double shift = 0.006 * picture.width;
    p.centre = {picture.width / 2.0 + rng.uniform(-shift, shift), picture.height / 2.0 + rng.uniform(-shift, shift)};
    return p;
}

// A small sheet pushed into one corner of the glass, its paper a little way from the glass's edges.
Placement HalfPagePlacement(const Card& card, const PictureClass& c, cv::Size picture, int turn, int corner,
                            cv::RNG& rng)
{
    Placement p;
    p.degrees = 90.0 * turn + rng.uniform(-c.maxTiltDegrees, c.maxTiltDegrees);
    const cv::Size2d unit(static_cast<double>(card.getxnum()) / card.getynum(), 1.0);
    const cv::Size2d box = TurnedBox(unit, p.degrees);
    const double scale =
        std::min(rng.uniform(0.42, 0.55) * picture.width / box.width, 0.45 * picture.height / box.height);
    p.print = unit * scale;
    const double paper = PaperAround(p.print, p.paperMargin);
    const cv::Size2d half((box.width * scale + paper) / 2, (box.height * scale + paper) / 2);
    const double gap = rng.uniform(0.005, 0.03) * picture.width;
    const bool right = corner == 1 || corner == 2;
    const bool bottom = corner >= 2;
    p.centre = {right ? picture.width - gap - half.width : gap + half.width,
                bottom ? picture.height - gap - half.height : gap + half.height};
    return p;
}

// An upright (or upside-down) portrait sheet whose print is nearly as tall as the frame.
Placement FrameHeightPlacement(const PictureClass& c, cv::Size picture, int turn, cv::RNG& rng)
{
    Placement p;
    const double tilt = rng.uniform(-c.maxTiltDegrees, c.maxTiltDegrees);
    p.degrees = 180.0 * (turn % 2) + tilt;
    p.keystone = rng.uniform(0.0, c.maxKeystone);
    const double radians = std::abs(tilt) * kPi / 180.0;
    const double boxHeight = picture.height * rng.uniform(0.90, 0.97);
    const double height = boxHeight / (std::cos(radians) + kUprightAspect * std::sin(radians));
    p.print = {height * kUprightAspect, height};
    const cv::Size2d box = TurnedBox(p.print, p.degrees);
    p.centre = {picture.width / 2.0 + rng.uniform(-0.3, 0.3) * (picture.width - box.width),
                picture.height / 2.0 + rng.uniform(-0.3, 0.3) * (picture.height - box.height)};
    return p;
}

// The print drawn at its size in the picture, or smaller where the picture's cells are large; the
// scene's perspective warp enlarges it.
cv::Mat DrawPrint(const Card& card, const SheetMarks& marks, cv::Size2d print)
{
    const double cell = std::min(print.width / card.getxnum(), print.height / card.getynum());
    const double scale = std::min(1.0, kMaxRenderCell / cell);
    RenderOptions options;
    options.size = cv::Size(static_cast<int>(std::lround(print.width * scale)),
                            static_cast<int>(std::lround(print.height * scale)));
    return RenderSheet(card, marks, options).image;
}

} // namespace

std::span<const PictureClass> PictureClasses()
{
    return kClasses;
}

const PictureClass* FindPictureClass(std::string_view name)
{
    const auto found = std::find_if(std::begin(kClasses), std::end(kClasses),
                                    [name](const PictureClass& c) { return c.name == name; });
    return found == std::end(kClasses) ? nullptr : &*found;
}

PictureTrial MakePictureTrial(const PictureClass& pictureClass, int index, SheetPaper paper)
{
    const std::span<const CardType> types = CardTypeTable();
    PictureTrial trial;
    trial.pictureClass = &pictureClass;
    trial.type = &types[static_cast<std::size_t>(index) % types.size()];
    trial.card = CreateCard(trial.type->className);

    const auto classIndex = static_cast<std::uint64_t>(&pictureClass - kClasses);
    cv::RNG rng(0x5eed000000000000ull + (classIndex << 24) + static_cast<std::uint64_t>(index));
    trial.marks = RandomSheetMarks(*trial.card, rng);

    // Corners (half pages only), surroundings and turns cycle in this order, so a run of
    // 4 x 4 x surroundings pictures meets each combination.
    const int corners = pictureClass.shape == SheetShape::HalfPage ? 4 : 1;
    const int surroundings = static_cast<int>(pictureClass.surroundings.size());
    const int corner = index % corners;
    const SceneBackground background = pictureClass.surroundings[(index / corners) % surroundings];
    const int turn = (index / (corners * surroundings)) % 4;

    const cv::Size picture = pictureClass.path == GradingPath::Folder ? kA4At300Dpi : kCameraFrame;
    Placement placement;
    switch (pictureClass.shape) {
    case SheetShape::Natural: placement = NaturalPlacement(*trial.card, pictureClass, picture, turn, rng); break;
    case SheetShape::PortraitPage: placement = PortraitPagePlacement(pictureClass, picture, turn, rng); break;
    case SheetShape::HalfPage:
        placement = HalfPagePlacement(*trial.card, pictureClass, picture, turn, corner, rng);
        break;
    case SheetShape::FrameHeight: placement = FrameHeightPlacement(pictureClass, picture, turn, rng); break;
    }
    trial.corners = PrintCorners(placement);

    SceneOptions scene;
    scene.pictureSize = picture;
    scene.corners = trial.corners;
    scene.background = background;
    scene.paperMargin = paper == SheetPaper::Margin ? placement.paperMargin : 0.0;
    scene.unevenLight = pictureClass.unevenLight;
    scene.blurSigma = pictureClass.blurSigma;
    scene.noiseSigma = pictureClass.noiseSigma;
    scene.seed = static_cast<unsigned>(rng.next());
    trial.picture = PlaceInScene(DrawPrint(*trial.card, trial.marks, placement.print), scene).picture;
    return trial;
}
