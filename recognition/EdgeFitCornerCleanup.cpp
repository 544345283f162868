// Corner flood fills of the camera edge-fitting search.
#include "EdgeFitCornerCleanup.h"

#include <opencv2/imgproc.hpp>

namespace {

// Floating range: each pixel is compared with its already filled neighbour.
constexpr int kLowerDifference = 5;
constexpr int kUpperDifference = 100;
constexpr int kConnectivity = 8;

int FillFrom(cv::Mat& image, cv::Point seed)
{
    return cv::floodFill(image, seed, cv::Scalar(0), nullptr, cv::Scalar(kLowerDifference),
                         cv::Scalar(kUpperDifference), kConnectivity);
}

} // namespace

void CleanSheetCorners(cv::Mat& sheet, int cornerArea)
{
    const int w = sheet.cols;
    const int h = sheet.rows;
    const cv::Point seeds[] = {{1, 1}, {1, h - 1}, {w - 1, 1}, {w - 1, h - 1}};
    const cv::Rect inside(0, 0, w, h);
    cv::Mat trial;
    for (const cv::Point& seed : seeds) {
        if (!inside.contains(seed))
            continue;
        sheet.copyTo(trial);
        if (cornerArea > FillFrom(trial, seed))
            trial.copyTo(sheet);
    }
}
