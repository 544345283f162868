// Histogram equalisation with the look-up table of the classic image library.
#pragma once

#include <opencv2/core/mat.hpp>

// lut[i] = round(cumulative count up to i x 255 / pixel count), lut[0] = 0. Unlike cv::equalizeHist,
// the first occupied level is not pulled down to 0, which the closed-region finder's fixed dark
// threshold is tuned to. Input and output are 8-bit grey.
cv::Mat EqualizeHistogram(const cv::Mat& grey);
