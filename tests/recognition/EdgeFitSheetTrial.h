// Drawn, photographed sheets of every type run through a sheet finder and read back, for accuracy runs.
#pragma once

#include "CardCatalog.h"
#include "EdgeFittingFinder.h"
#include "SheetReadBack.h"
#include "SheetScene.h"

#include <memory>
#include <span>
#include <string_view>

#include <opencv2/core/mat.hpp>

enum class SheetFinder { EdgeFitting, ClosedRegion };

inline constexpr SheetFinder kSheetFinders[] = {SheetFinder::EdgeFitting, SheetFinder::ClosedRegion};

std::string_view SheetFinderName(SheetFinder finder);

// How one photograph departs from a flat, upright sheet; the tilt comes on top of a quarter turn.
struct Distortion {
    std::string_view name;
    // Every mark must read back through the square photograph's working image.
    bool mildForEdgeFitting = false;
    bool mildForClosedRegion = false;
    double maxTiltDegrees = 0.0;
    double perspective = 0.0;
    double blurSigma = 0.0;
    double noiseSigma = 0.0;
    double unevenLight = 0.0;
    bool cluttered = false;      // a busy background instead of a plain dark or bright one

    bool mildFor(SheetFinder finder) const
    {
        return finder == SheetFinder::EdgeFitting ? mildForEdgeFitting : mildForClosedRegion;
    }
};

std::span<const Distortion> Distortions();

// A size of picture the distortion runs draw their sheets in. The folder path scales every picture to
// a width of 600 at its own proportions, so the shapes differ in the working image's height and in
// how much of it the sheet fills.
struct PictureShape {
    const char* name;
    cv::Size size;
};

inline const PictureShape kPictureShapes[] = {
    {"photo 800x800", {800, 800}},
    {"photo 1000x750", {1000, 750}},
    {"A4 scan 150 dpi", {1240, 1754}},
};

// One generated picture and what was drawn on it.
struct SheetTrial {
    const CardType* type = nullptr;
    std::unique_ptr<Card> card;
    const Distortion* distortion = nullptr;
    SheetMarks marks;
    cv::Mat picture;  // the photograph or scan, grey
};

// Trial `index` of a run: sheet types, distortions, quarter turns and backgrounds all cycle, so any
// 8 x Distortions().size() consecutive trials meet every distortion in every turn on both plain
// backgrounds.
SheetTrial MakeSheetTrial(int index, cv::Size pictureSize);

// What the image-folder worker hands the finders: the picture resized to a width of 600 at its own
// proportions, eroded and dilated once.
cv::Mat FolderWorkingImage(const cv::Mat& picture);

// The rectified sheet from the image-folder variant of a finder, or empty.
cv::Mat FindSheetInFolderImage(SheetFinder finder, const cv::Mat& working, EdgeFittingFinder& edgeFinder);

// The sheet threshold's block size in image-folder grading; camera grading uses 31.
inline constexpr int kFolderThresholdBlock = 201;

// Thresholds and reads a rectified sheet as the grading step does and compares every digit and
// bubble with what was drawn.
ReadBack ReadBackSheet(const cv::Mat& sheet, const SheetTrial& trial, int thresholdBlock = kFolderThresholdBlock);
