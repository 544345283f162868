// Thresholding, component labelling, outlines, padding and masking of 8-bit grey images.
#include "HELP/ImageHelpers.h"

#include <opencv2/core.hpp>

#include "HELP/DisjointSet.h"

namespace {

constexpr uchar kSet = 255;
constexpr uchar kDark = 0;

// The labelling's working buffers. The finders label several whole pictures per call, and buffers
// of that size freshly allocated each time cost more in page faults than the labelling itself, so
// each thread keeps its own between calls, sized for the largest picture it has labelled.
struct LabellingScratch {
    cv::Mat framed;  // the image inside a one-pixel dark frame
    cv::Mat serial;  // the union-find element of each set pixel of `framed`
    CDisjointSet set{0};
};

LabellingScratch& ThreadScratch()
{
    thread_local LabellingScratch scratch;
    return scratch;
}

// 8-connected union-find over the 255 pixels of `image`, finalised: the label of the set pixel at
// (x, y) is scratch.set.LabelOf(scratch.serial(y + 1, x + 1)).
void LabelInScratch(const cv::Mat& image, LabellingScratch& scratch)
{
    // A dark frame keeps every neighbour look-up inside the scratch image.
    cv::Mat& framed = scratch.framed;
    framed.create(image.rows + 2, image.cols + 2, CV_8UC1);
    framed.row(0).setTo(kDark);
    framed.row(framed.rows - 1).setTo(kDark);
    framed.col(0).setTo(kDark);
    framed.col(framed.cols - 1).setTo(kDark);
    image.copyTo(framed(cv::Rect(1, 1, image.cols, image.rows)));

    cv::Mat& serial = scratch.serial;
    serial.create(framed.size(), CV_32S);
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
    // and with it the region's label: every set pixel is joined with each set neighbour in raster
    // order. Calls that find both in one set already change nothing and are left out: the
    // neighbours before a pixel have joined it; a set pixel above or above right has joined it and
    // its right neighbour; a set left neighbour has joined the pixels below left and below. What
    // remains is the right neighbour and then those below, left to right.
    CDisjointSet& set = scratch.set;
    set.Reset(setCount);
    for (int y = 1; y <= image.rows; ++y) {
        const uchar* above = framed.ptr<uchar>(y - 1);
        const uchar* row = framed.ptr<uchar>(y);
        const uchar* below = framed.ptr<uchar>(y + 1);
        const int* serialRow = serial.ptr<int>(y);
        const int* serialBelow = serial.ptr<int>(y + 1);
        for (int x = 1; x <= image.cols; ++x) {
            if (row[x] != kSet)
                continue;
            const int self = serialRow[x];
            if (row[x + 1] == kSet && above[x] != kSet && above[x + 1] != kSet)
                set.Union(self, serialRow[x + 1]);
            const int firstBelow = row[x - 1] == kSet ? x + 1 : x - 1;
            for (int nx = firstBelow; nx <= x + 1; ++nx) {
                if (below[nx] == kSet)
                    set.Union(self, serialBelow[nx]);
            }
        }
    }
    set.Finalize();
}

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
    LabellingScratch& scratch = ThreadScratch();
    LabelInScratch(image, scratch);
    const CDisjointSet& set = scratch.set;

    ComponentLabels result;
    result.sizes.resize(set.ComponentCount());
    for (int label = 0; label < set.ComponentCount(); ++label)
        result.sizes[label] = set.SizeOf(label);
    result.labels.create(image.size(), CV_32S);
    for (int y = 0; y < image.rows; ++y) {
        const uchar* framedRow = scratch.framed.ptr<uchar>(y + 1) + 1;
        const int* serialRow = scratch.serial.ptr<int>(y + 1) + 1;
        int* labelRow = result.labels.ptr<int>(y);
        for (int x = 0; x < image.cols; ++x)
            labelRow[x] = framedRow[x] == kSet ? set.LabelOf(serialRow[x]) : -1;
    }

    if (minimumArea > 0) {
        for (int y = 0; y < image.rows; ++y) {
            const int* labelRow = result.labels.ptr<int>(y);
            uchar* pixelRow = image.ptr<uchar>(y);
            for (int x = 0; x < image.cols; ++x) {
                const int label = labelRow[x];
                if (label >= 0 && result.sizes[label] < minimumArea)
                    pixelRow[x] = kDark;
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
        const uchar* rows[3] = {image.ptr<uchar>(y - 1), image.ptr<uchar>(y), image.ptr<uchar>(y + 1)};
        uchar* out = outline.ptr<uchar>(y);
        for (int x = 1; x < image.cols - 1; ++x) {
            const uchar pixel = rows[1][x];
            if (pixel != kSet && pixel != kDark)
                continue;
            // A set pixel with a dark neighbour, or a dark pixel with a set neighbour, lies on the outline.
            const uchar opposite = pixel == kSet ? kDark : kSet;
            bool onOutline = false;
            for (const uchar* row : rows)
                onOutline = onOutline || row[x - 1] == opposite || row[x] == opposite || row[x + 1] == opposite;
            if (onOutline)
                out[x] = kSet;
        }
    }
    return outline;
}

void KeepLargestComponent(cv::Mat& image)
{
    CV_Assert(image.type() == CV_8UC1);
    LabellingScratch& scratch = ThreadScratch();
    LabelInScratch(image, scratch);
    CDisjointSet& set = scratch.set;
    int winner = 0;
    for (int label = 1; label < set.ComponentCount(); ++label) {
        if (set.SizeOf(label) > set.SizeOf(winner))
            winner = label;
    }
    // Pixels that are not 255 belong to no region and are cleared as well.
    for (int y = 0; y < image.rows; ++y) {
        uchar* row = image.ptr<uchar>(y);
        const uchar* framedRow = scratch.framed.ptr<uchar>(y + 1) + 1;
        const int* serialRow = scratch.serial.ptr<int>(y + 1) + 1;
        for (int x = 0; x < image.cols; ++x) {
            if (framedRow[x] != kSet || set.LabelOf(serialRow[x]) != winner)
                row[x] = kDark;
        }
    }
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
