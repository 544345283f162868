// Thresholding, component labelling, outlines, padding and masking of 8-bit grey images.
#include "HELP/ImageHelpers.h"

#include <opencv2/core.hpp>

#include "HELP/DisjointSet.h"

namespace {

constexpr uchar kSet = 255;
constexpr uchar kDark = 0;

}  // namespace

void ThresholdImage(cv::Mat& image, int threshold)
{
    CV_Assert(image.type() == CV_8UC1);
    for (int y = 0; y < image.rows; ++y) {
        uchar* row = image.ptr<uchar>(y);
        for (int x = 0; x < image.cols; ++x)
            row[x] = row[x] < threshold ? kDark : kSet;
    }
}

ComponentLabels LabelComponents(cv::Mat& image, int minimumArea)
{
    CV_Assert(image.type() == CV_8UC1);
    // A zero frame keeps every neighbour look-up inside the scratch image.
    cv::Mat framed = cv::Mat::zeros(image.rows + 2, image.cols + 2, CV_8UC1);
    image.copyTo(framed(cv::Rect(1, 1, image.cols, image.rows)));

    cv::Mat serial(framed.size(), CV_32S);
    int setCount = 0;
    for (int y = 0; y < framed.rows; ++y) {
        const uchar* row = framed.ptr<uchar>(y);
        int* serialRow = serial.ptr<int>(y);
        for (int x = 0; x < framed.cols; ++x) {
            if (row[x] == kSet)
                serialRow[x] = setCount++;
        }
    }

    // The visiting order and the argument order of Union decide which pixel becomes a region's root,
    // and with it the region's label.
    CDisjointSet set(setCount);
    for (int y = 1; y <= image.rows; ++y) {
        const uchar* pixelRows[3] = {framed.ptr<uchar>(y - 1), framed.ptr<uchar>(y), framed.ptr<uchar>(y + 1)};
        const int* serialRows[3] = {serial.ptr<int>(y - 1), serial.ptr<int>(y), serial.ptr<int>(y + 1)};
        for (int x = 1; x <= image.cols; ++x) {
            if (pixelRows[1][x] != kSet)
                continue;
            const int self = serialRows[1][x];
            for (int dy = 0; dy < 3; ++dy) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (pixelRows[dy][nx] == kSet)
                        set.Union(self, serialRows[dy][nx]);
                }
            }
        }
    }
    set.Finalize();

    ComponentLabels result;
    result.sizes.resize(set.ComponentCount());
    for (int label = 0; label < set.ComponentCount(); ++label)
        result.sizes[label] = set.SizeOf(label);
    result.labels = cv::Mat(image.size(), CV_32S, cv::Scalar(-1));
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            if (framed.at<uchar>(y + 1, x + 1) == kSet)
                result.labels.at<int>(y, x) = set.LabelOf(serial.at<int>(y + 1, x + 1));
        }
    }

    if (minimumArea > 0) {
        for (int y = 0; y < image.rows; ++y) {
            for (int x = 0; x < image.cols; ++x) {
                const int label = result.labels.at<int>(y, x);
                if (label >= 0 && result.sizes[label] < minimumArea)
                    image.at<uchar>(y, x) = kDark;
            }
        }
    }
    return result;
}

cv::Mat ExtractOutline(const cv::Mat& image)
{
    CV_Assert(image.type() == CV_8UC1);
    cv::Mat outline = cv::Mat::zeros(image.size(), CV_8UC1);
    for (int y = 1; y < image.rows - 1; ++y) {
        for (int x = 1; x < image.cols - 1; ++x) {
            const uchar pixel = image.at<uchar>(y, x);
            if (pixel != kSet && pixel != kDark)
                continue;
            // A set pixel with a dark neighbour, or a dark pixel with a set neighbour, lies on the outline.
            const uchar opposite = pixel == kSet ? kDark : kSet;
            bool onOutline = false;
            for (int ny = y - 1; ny <= y + 1 && !onOutline; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (image.at<uchar>(ny, nx) == opposite) {
                        onOutline = true;
                        break;
                    }
                }
            }
            if (onOutline)
                outline.at<uchar>(y, x) = kSet;
        }
    }
    return outline;
}

void KeepLargestComponent(cv::Mat& image)
{
    const ComponentLabels components = LabelComponents(image);
    int winner = 0;
    for (int label = 1; label < static_cast<int>(components.sizes.size()); ++label) {
        if (components.sizes[label] > components.sizes[winner])
            winner = label;
    }
    // Pixels that were not 255 carry label -1 and are cleared as well.
    image.setTo(kDark, components.labels != winner);
}

cv::Mat PadImage(const cv::Mat& image, int border, int value)
{
    CV_Assert(image.depth() == CV_8U && border >= 0);
    cv::Mat padded;
    cv::copyMakeBorder(image, padded, border, border, border, border, cv::BORDER_CONSTANT,
                       cv::Scalar(value, value, value, 0));
    return padded;
}

void ApplyMask(cv::Mat& image, const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1 && mask.cols >= image.cols && mask.rows >= image.rows);
    image.setTo(0, mask(cv::Rect(0, 0, image.cols, image.rows)) == 0);
}
