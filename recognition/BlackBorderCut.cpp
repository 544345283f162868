// Black-border cut: per line, drop the dark end pixels and stretch the rest back to full length.
#include "BlackBorderCut.h"

#include <algorithm>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

int CountDark(const cv::Mat& segment, int darkThreshold)
{
    return segment.empty() ? 0 : cv::countNonZero(segment < darkThreshold);
}

// Stretches segment [first, last] of a one-pixel line (a row or a column) over the whole line.
void StretchSegment(cv::Mat line, int first, int last)
{
    const bool isRow = line.rows == 1;
    const cv::Range kept(first, last + 1);
    const cv::Mat segment = isRow ? line.colRange(kept) : line.rowRange(kept);
    cv::Mat stretched;
    cv::resize(segment, stretched, line.size(), 0, 0, cv::INTER_LINEAR);
    stretched.copyTo(line);
}

// The rule is evaluated in single precision, as the band ratio is stored.
bool IsTreated(int index, int extent, float band)
{
    return band == 1.0f || index < extent * band || index > extent * (1.0f - band);
}

}  // namespace

void CutBlackBorder(cv::Mat& image, int n, bool cornerOnly, double scale, int darkThreshold)
{
    if (image.empty())
        return;
    CV_Assert(image.type() == CV_8UC1);
    const int w = image.cols;
    const int h = image.rows;
    if (w < n + 3 || h < n + 3)
        return;

    float band = static_cast<float>(scale);
    if (!cornerOnly || n >= w * band || n >= h * band)
        band = 1.0f;
    // The near ends examine n pixels, the far ends n + 1.
    const int nearEnd = std::max(n, 0);
    const int rightStart = std::clamp(w - n - 1, 0, w);
    const int bottomStart = std::clamp(h - n - 1, 0, h);

    for (int i = 0; i < h; ++i) {
        if (!IsTreated(i, h, band))
            continue;
        cv::Mat row = image.row(i);
        // The left segment keeps one dark pixel: it starts at k - 1, and ends before the last pixel.
        const int k = CountDark(row.colRange(0, nearEnd), darkThreshold);
        StretchSegment(row, std::max(k - 1, 0), w - 2);
        const int k2 = CountDark(row.colRange(rightStart, w), darkThreshold);
        StretchSegment(row, 0, w - k2 - 2);
    }
    for (int j = 0; j < w; ++j) {
        if (!IsTreated(j, w, band))
            continue;
        cv::Mat column = image.col(j);
        const int t = CountDark(column.rowRange(0, nearEnd), darkThreshold);
        StretchSegment(column, t, h - 2);
        const int b = CountDark(column.rowRange(bottomStart, h), darkThreshold);
        StretchSegment(column, 0, h - b - 2);
    }
}
