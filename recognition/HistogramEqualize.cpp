// Histogram equalisation through the classic cumulative look-up table.
#include "HistogramEqualize.h"

#include <array>

#include <opencv2/core.hpp>

cv::Mat EqualizeHistogram(const cv::Mat& grey)
{
    if (grey.empty())
        return {};
    CV_Assert(grey.type() == CV_8UC1);
    std::array<int, 256> histogram{};
    for (int y = 0; y < grey.rows; ++y) {
        const uchar* row = grey.ptr<uchar>(y);
        for (int x = 0; x < grey.cols; ++x)
            ++histogram[row[x]];
    }
    // Single precision scale and product, as the table was always computed.
    const float scale = 255.f / static_cast<float>(grey.total());
    cv::Mat lut(1, 256, CV_8UC1);
    int cumulative = 0;
    for (int level = 0; level < 256; ++level) {
        cumulative += histogram[level];
        lut.at<uchar>(level) = cv::saturate_cast<uchar>(cvRound(cumulative * scale));
    }
    lut.at<uchar>(0) = 0;
    cv::Mat equalized;
    cv::LUT(grey, lut, equalized);
    return equalized;
}
