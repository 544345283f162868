// Two-valued image operations the closed-region finder is built on (0 = dark, 255 = set).
#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

// Labels of the set regions: `labels` is CV_32S of the image's size, -1 where the pixel is not 255,
// else the region's label; `sizes[L]` is the pixel count of region L.
struct ComponentLabels {
    cv::Mat labels;
    std::vector<int> sizes;
};

// In place: pixels below the threshold become 0, all others 255.
void ThresholdImage(cv::Mat& image, int threshold);

// 8-connected labelling of the 255 pixels of an 8-bit grey image. Labels follow the raster order of
// each region's union-find root (not of its first pixel). With a minimum area above 0, the 255 pixels
// of smaller regions are set to 0 in the image; the returned labels describe the image before that.
ComponentLabels LabelComponents(cv::Mat& image, int minimumArea = 0);

// The two-pixel-wide outline of the set regions: their inner boundary ring and the ring just outside.
// The first and last row and column are never marked.
cv::Mat ExtractOutline(const cv::Mat& image);

// In place: keeps the largest set region (the lowest label among equals); everything else becomes 0.
void KeepLargestComponent(cv::Mat& image);

// A copy enlarged by `border` pixels on every side, the border filled with `value`.
cv::Mat PadImage(const cv::Mat& image, int border, int value);

// In place: every image pixel whose mask pixel at the same place is 0 becomes 0. The mask is at least
// as large as the image.
void ApplyMask(cv::Mat& image, const cv::Mat& mask);
