// Places a flat sheet image into a larger picture as a camera or scanner would see it.
#pragma once

#include "CornerList.h"

#include <array>
#include <optional>

#include <opencv2/core/mat.hpp>

// Plain desks and scanner lids, a desk strewn with shapes, a grained desk and a striped cloth.
enum class SceneBackground { Dark, Bright, Cluttered, BlackLid, WhiteLid, Textured, Striped };

struct SceneOptions {
    cv::Size pictureSize{800, 600};
    // Where the sheet's top-left, top-right, bottom-right and bottom-left corners land. When not given
    // they follow from the placement fields below, centred in the picture.
    std::optional<std::array<cv::Point2f, 4>> corners;
    double sheetShare = 0.8;       // the turned sheet's bounding box relative to the picture
    double rotationDegrees = 0.0;  // clockwise as seen on screen
    double perspective = 0.0;      // the sheet's top edge is this share shorter than its bottom edge
    double cornerJitter = 0.0;     // random shift of each corner, as a share of the sheet's shorter side
    SceneBackground background = SceneBackground::Dark;
    // Blank paper around the printed sheet, as a share of the sheet's shorter side; the corners above
    // stay those of the print, and the paper follows the same perspective outward.
    double paperMargin = 0.0;
    int paperGrey = 242;
    double unevenLight = 0.0;      // 0..1: how much light the darkest side of the picture loses
    double blurSigma = 0.0;
    double noiseSigma = 0.0;       // grey levels
    unsigned seed = 1;             // every random choice follows from it
};

struct PlacedSheet {
    cv::Mat picture;     // 8-bit grey
    CornerList corners;  // the sheet's top-left, top-right, bottom-right, bottom-left, rounded
};

// Corners given in SceneOptions are clamped into the picture.
PlacedSheet PlaceInScene(const cv::Mat& sheet, const SceneOptions& options);
