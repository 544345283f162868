// Generation, finding and reading back of accuracy-run sheets.
#include "EdgeFitSheetTrial.h"

#include "ClosedRegionFinder.h"

#include <opencv2/imgproc.hpp>

namespace {

// The image-folder window's sensitivity slider untouched.
constexpr int kSensitivity = 50;

// Width every folder working image is scaled to; the height follows the picture's proportions.
constexpr int kWorkingWidth = 600;
constexpr int kCellSize = 24;

// The closed-region finder loses the sheet's thin frame to the equalised noise of a dark ground, so
// noise and uneven light count as mild for the edge-fitting finder only.
constexpr Distortion kDistortions[] = {
    {"clean", true, true},
    {"tilt 3 deg", true, true, 3.0},
    {"keystone 6%", true, true, 0.0, 0.06},
    {"blur 1.2", true, true, 0.0, 0.0, 1.2},
    {"noise 3", true, false, 0.0, 0.0, 0.0, 3.0},
    {"uneven light 20%", true, false, 0.0, 0.0, 0.0, 0.0, 0.2},
    {"mild mix", true, false, 2.0, 0.04, 0.8, 2.0, 0.15},
    {"tilt 10 deg", false, true, 10.0},
    {"keystone 15%", false, false, 0.0, 0.15},
    {"noise 8", false, false, 0.0, 0.0, 0.0, 8.0},
    {"uneven light 50%", false, false, 0.0, 0.0, 0.0, 0.0, 0.5},
    {"harsh mix", false, false, 8.0, 0.1, 1.6, 8.0, 0.4},
    {"cluttered background", false, false, 2.0, 0.04, 0.8, 2.0, 0.0, true},
};
constexpr int kDistortionCount = static_cast<int>(std::size(kDistortions));

// The working image keeps the picture's proportions: a portrait scan stays portrait.
int WorkingHeight(int width, int height)
{
    // Sizes of zero or less give a height of 0.
    if (width <= 0 || height <= 0)
        return 0;
    // The product is taken in long long before dividing and the result truncates: a 1240 x 1754
    // scan gives 1754 * 600 / 1240 = 848.
    return static_cast<int>(static_cast<long long>(height) * kWorkingWidth / width);
}

} // namespace

std::string_view SheetFinderName(SheetFinder finder)
{
    return finder == SheetFinder::EdgeFitting ? "edge fitting" : "closed region";
}

std::span<const Distortion> Distortions()
{
    return kDistortions;
}

SheetTrial MakeSheetTrial(int index, cv::Size pictureSize)
{
    const std::span<const CardType> types = CardTypeTable();
    SheetTrial trial;
    // Sheet types cycle with the index modulo the table's size, distortions with it modulo
    // kDistortionCount, so neighbouring trials differ in both.
    trial.type = &types[static_cast<std::size_t>(index) % types.size()];
    trial.card = CreateCard(trial.type->className);
    trial.distortion = &kDistortions[index % kDistortionCount];

    // The generator is seeded from the index, so a trial is reproducible; the marks are drawn from
    // it before the tilt, so reordering these draws changes every picture.
    cv::RNG rng(0x5eed0000u + static_cast<unsigned>(index));
    trial.marks = RandomSheetMarks(*trial.card, rng);
    RenderOptions render;
    render.cellSize = kCellSize;
    const cv::Mat flat = RenderSheet(*trial.card, trial.marks, render).image;

    const Distortion& d = *trial.distortion;
    // The quarter turn advances once per kDistortionCount trials and repeats after four; the
    // background is dark for the first 4 * kDistortionCount trials of each cycle of twice that,
    // then bright, unless the distortion asks for clutter.
    const int quarterTurn = (index / kDistortionCount) % 4;
    const bool dark = (index / (4 * kDistortionCount)) % 2 == 0;
    SceneOptions scene;
    scene.pictureSize = pictureSize;
    scene.sheetShare = 0.85;
    scene.rotationDegrees = 90.0 * quarterTurn + rng.uniform(-d.maxTiltDegrees, d.maxTiltDegrees);
    scene.perspective = d.perspective;
    scene.background = d.cluttered ? SceneBackground::Cluttered : dark ? SceneBackground::Dark : SceneBackground::Bright;
    scene.unevenLight = d.unevenLight;
    scene.blurSigma = d.blurSigma;
    scene.noiseSigma = d.noiseSigma;
    scene.seed = static_cast<unsigned>(index + 1);
    trial.picture = PlaceInScene(flat, scene).picture;
    return trial;
}

cv::Mat FolderWorkingImage(const cv::Mat& picture)
{
    cv::Mat working;
    cv::resize(picture, working, cv::Size(kWorkingWidth, WorkingHeight(picture.cols, picture.rows)), 0, 0,
               cv::INTER_LINEAR);
    // Erosion then dilation with the default 3 x 3 element, an opening that removes bright specks
    // smaller than the element.
    cv::erode(working, working, cv::Mat());
    cv::dilate(working, working, cv::Mat());
    return working;
}

cv::Mat FindSheetInFolderImage(SheetFinder finder, const cv::Mat& working, EdgeFittingFinder& edgeFinder)
{
    CornerList corners{};
    if (finder == SheetFinder::EdgeFitting) {
        // Finds with the folder window's parameters at the untouched sensitivity; the corners
        // found are not handed back.
        const EdgeFitParams params = FolderEdgeFitParams(kSensitivity, working.size(), {});
        return LocateCardEdgeFittingEx(edgeFinder, working, corners, params, NullRecognitionSink());
    }
    cv::Mat picture = working.clone(); // the closed-region finder masks its picture
    return LocateCardClosedRegionEx(picture, corners, NullRecognitionSink());
}

ReadBack ReadBackSheet(const cv::Mat& sheet, const SheetTrial& trial, int thresholdBlock)
{
    ReadingSettings settings;
    settings.thresholdBlock = thresholdBlock;
    // Reads with the trial's own card and drawn marks, changing only the threshold block from the
    // default settings.
    return ReadBackSheet(sheet, *trial.card, trial.marks, settings);
}
