// Blackens small dark regions in the corners of a rectified camera sheet before the border cut.
#pragma once

#include <opencv2/core/mat.hpp>

// From each corner seed a trial flood fill measures the dark region there; it is painted black only
// when smaller than cornerArea pixels, so a fill that leaks into the sheet is never applied.
void CleanSheetCorners(cv::Mat& sheet, int cornerArea);
