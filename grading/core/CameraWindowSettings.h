// The camera grading window's settings from qmk.ini and the tables its controls show.
#pragma once

#include "CameraGradingHost.h"
#include "CameraViewCrop.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// What the window reads when it opens; the mode, the finder choice and the reference size are not
// settings and stay at their defaults here.
struct CameraWindowSettings {
    ViewCrop crop;                          // margins 0 when the crop is off
    CameraRecognitionSettings recognition;
    std::string algorithm;                  // [Algo]: the text of the finder item to select
};

CameraWindowSettings LoadCameraWindowSettings();

// The finder list in display order; the position is what the recognition worker is given.
inline constexpr std::array<std::string_view, 4> kCameraFinderItems{
    "边拟合算法（单算法）", "边拟合算法优先（双算法）", "封闭域算法（单算法）", "封闭域算法优先（双算法）"};
// The position of `text` in the finder list, or -1.
int CameraFinderIndex(std::string_view text);

// The pictures that illustrate the fill ratio: each stands for the percentages up to `upTo` and shows
// a bubble with `filledShare` of it pencilled in.
struct FillRatioBand {
    int upTo;
    double filledShare;
    std::string_view picture;
};
std::span<const FillRatioBand> FillRatioPictures();
// The picture that illustrates a fill ratio of `percent` (0..100).
std::string_view FillRatioPicture(int percent);
