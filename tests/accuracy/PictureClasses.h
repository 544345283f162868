// Kinds of picture a teacher hands the program (scans and camera frames), drawn with known corners and marks.
#pragma once

#include "CardCatalog.h"
#include "CornerList.h"
#include "SheetReadBack.h"
#include "SheetScene.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include <opencv2/core/mat.hpp>

// Which grading window's path a picture takes: a scanned file through the image folder, or a frame
// through the camera.
enum class GradingPath { Folder, Camera };

// How the printed sheet sits in the picture.
enum class SheetShape {
    Natural,       // the layout's own proportions, quarter turns, a paper margin around it
    PortraitPage,  // a portrait print that fills its A4 page
    HalfPage,      // a small sheet lying in one corner of the scanner's glass
    FrameHeight,   // an upright portrait sheet as tall as the camera frame
};

struct PictureClass {
    std::string_view name;
    GradingPath path;
    SheetShape shape;
    std::span<const SceneBackground> surroundings;  // cycled from one picture to the next
    double maxTiltDegrees = 0.0;
    double maxKeystone = 0.0;   // the top edge up to this share shorter than the bottom one
    double blurSigma = 0.0;
    double noiseSigma = 0.0;
    double unevenLight = 0.0;
};

std::span<const PictureClass> PictureClasses();
const PictureClass* FindPictureClass(std::string_view name);

// One picture of a class, and what is drawn on it.
struct PictureTrial {
    const PictureClass* pictureClass = nullptr;
    const CardType* type = nullptr;
    std::unique_ptr<Card> card;
    SheetMarks marks;
    cv::Mat picture;                       // grey: a 300-dpi A4 scan or a 640 x 480 frame
    std::array<cv::Point2f, 4> corners{};  // the print's outer corners in the picture, cyclic
};

// Whether the blank paper around the print is in the picture, or the sheet was cut at its border.
enum class SheetPaper { Margin, CutAtBorder };

// Picture `index` of a class. Sheet types cycle through the whole table; everything else follows
// from the class and the index, so a run is the same every time. A sheet cut at its border lies where
// the same sheet with its paper would.
PictureTrial MakePictureTrial(const PictureClass& pictureClass, int index, SheetPaper paper = SheetPaper::Margin);
