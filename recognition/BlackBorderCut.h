// Removal of dark background strips left along the edges of a rectified camera sheet.
#pragma once

#include <opencv2/core/mat.hpp>

// In place on an 8-bit grey sheet: for every treated row, the dark pixels (value below darkThreshold)
// among the first n pixels at the left end and the last n + 1 at the right end are cut off and the rest
// is stretched back over the row; then the same for every treated column at its top and bottom end.
// With cornerOnly, only rows and columns within `scale` of the height or width from an edge are
// treated, unless n reaches that band width. An image smaller than n + 3 either way is left alone.
void CutBlackBorder(cv::Mat& image, int n, bool cornerOnly, double scale, int darkThreshold);
