// Perspective correction of a found sheet, its turn to the dark corner, and rotation about the centre.
#pragma once

#include <opencv2/core/mat.hpp>

#include "CornerList.h"

// Maps the quadrilateral of `corners` onto an upright rectangle whose sides have the quadrilateral's
// side lengths (output one pixel larger than the rounded lengths each way). Corner roles come from
// distances, so the list may start anywhere and run either way. Grey input, grey output.
cv::Mat WarpSheet(const cv::Mat& picture, const CornerList& corners);

// Turns the sheet by a multiple of 90 degrees so that its darkest 20x20 corner box comes to the top
// left; always goes through RotateImage, even for no turn. Empty when the sheet is under 20x20.
cv::Mat NormalizeOrientation(const cv::Mat& sheet);

// Rotates clockwise (as seen on screen) about the centre, sized to the turned pixel centres: a quarter
// or half turn of a WxH image gives (H-1)x(W-1) or (W-1)x(H-1). Pixels mapped from outside get `fill`.
// The result is 8-bit grey; colour input is converted to grey first.
cv::Mat RotateImage(const cv::Mat& image, double angleDegrees, int fill);

// Index of the first smallest of n >= 1 values; the value itself goes to *smallest.
int ArgMin(const int* values, int n, int* smallest);
