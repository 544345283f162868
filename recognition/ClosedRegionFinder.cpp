// Closed-region sheet finder: sheet mask from component labels, corners from four fitted side lines.
#include "ClosedRegionFinder.h"

#include <array>
#include <cmath>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "BorderProfile.h"
#include "HELP/ImageHelpers.h"
#include "HistogramEqualize.h"
#include "SheetWarp.h"

namespace {

constexpr int kDarkThreshold = 20;
constexpr int kEdgeThreshold = 120;
constexpr double kCannyLow = 60;
constexpr double kCannyHigh = 150;
constexpr int kCannyAperture = 3;
// Grey levels by which the printed border is darker than the paper around it, at the least.
constexpr int kBorderContrast = 50;
// Ten set pixels: smaller regions are noise, not a sheet.
constexpr double kMinimumMaskSum = 2500;

struct SideMiddle {
    cv::Point position;
    int disturbanceCode;
};

// The four side middles in the order their disturbance is reported.
std::array<SideMiddle, 4> SideMiddles(cv::Size size)
{
    return {{{{size.width / 2, 0}, RecognitionStatus::kTopDisturbed},
             {{0, size.height / 2}, RecognitionStatus::kLeftDisturbed},
             {{size.width - 1, size.height / 2}, RecognitionStatus::kRightDisturbed},
             {{size.width / 2, size.height - 1}, RecognitionStatus::kBottomDisturbed}}};
}

// The label most of the side middles carry; the smallest label among equally common ones.
int BackgroundLabel(const std::array<int, 4>& middleLabels)
{
    std::map<int, int> counts;
    for (int label : middleLabels)
        ++counts[label];
    int background = counts.begin()->first;
    int mostCommon = counts.begin()->second;
    for (const auto& [label, count] : counts) {
        if (count > mostCommon) {
            background = label;
            mostCommon = count;
        }
    }
    return background;
}

bool TouchesFrame(const cv::Mat& mask)
{
    if (mask.cols <= 2 || mask.rows <= 2)
        return cv::countNonZero(mask) > 0;
    return cv::countNonZero(mask.row(0)) > 0 || cv::countNonZero(mask.row(mask.rows - 1)) > 0
           || cv::countNonZero(mask.col(0)) > 0 || cv::countNonZero(mask.col(mask.cols - 1)) > 0;
}

// (column, row) of every edge pixel, in raster order.
std::vector<cv::Point2f> EdgePixelPositions(const cv::Mat& edges)
{
    std::vector<cv::Point2f> points;
    for (int y = 0; y < edges.rows; ++y) {
        const uchar* row = edges.ptr<uchar>(y);
        for (int x = 0; x < edges.cols; ++x) {
            if (row[x] == 255)
                points.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return points;
}

// (column, row) of the pixels of each of the four labelled sides, in raster order.
std::array<std::vector<cv::Point2f>, 4> SidePixelPositions(const cv::Mat& labels)
{
    std::array<std::vector<cv::Point2f>, 4> points;
    for (int y = 0; y < labels.rows; ++y) {
        const int* row = labels.ptr<int>(y);
        for (int x = 0; x < labels.cols; ++x) {
            if (row[x] >= 0)
                points[row[x]].emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return points;
}

bool InsideImage(float x, float y, cv::Size size)
{
    return x >= 0 && x < size.width && y >= 0 && y < size.height;
}

// A fitted line: unit direction (vx, vy) and a point (px, py) on it.
using SideLine = cv::Vec4f;

// Intersection of two fitted sides, rounded halves to even; none for parallel or degenerate sides.
std::optional<cv::Point> Intersect(const SideLine& a, const SideLine& b)
{
    const double vxa = a[0], vya = a[1], pxa = a[2], pya = a[3];
    const double vxb = b[0], vyb = b[1], pxb = b[2], pyb = b[3];
    const double d = vxa * vyb - vxb * vya;
    if (d == 0 || vxa + vxb == 0)
        return std::nullopt;
    const double x = (vxa * vyb * pxb - vxb * vya * pxa + vxa * vxb * pya - vxa * vxb * pyb) / d;
    const double y = ((vya + vyb) * x + vxa * pya + vxb * pyb - vya * pxa - vyb * pxb) / (vxa + vxb);
    // Converting a non-finite value to int is undefined, and such a corner is no corner anyway.
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return cv::Point(static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y)));
}

// The sheet's outline cut into its four sides by blanking a square around each corner of the box.
cv::Mat CutOutlineIntoSides(const cv::Mat& mask, const cv::Point2f (&boxCorners)[4], int blank)
{
    cv::Mat padded = PadImage(ExtractOutline(mask), blank, 0);
    const cv::Rect paddedArea(0, 0, padded.cols, padded.rows);
    for (const cv::Point2f& corner : boxCorners) {
        // The box corner sits at (x + blank, y + blank) in padded coordinates: the square is centred on it.
        const cv::Rect square(static_cast<int>(corner.x), static_cast<int>(corner.y), 2 * blank, 2 * blank);
        padded(square & paddedArea).setTo(0);
    }
    return padded(cv::Rect(blank, blank, mask.cols, mask.rows)).clone();
}

cv::Mat LocateClosedRegion(cv::Mat& picture, CornerList* foundCorners, RecognitionSink& sink)
{
    if (picture.empty())
        return {};
    // A worker thread must not let an exception escape: a failure here is simply "no sheet".
    try {
        const cv::Mat mask = ExtractSheetRegion(picture, sink);
        if (mask.empty())
            return {};
        sink.showImage(kSheetPictureControlId, mask);
        const std::optional<CornerList> found = FindSheetCorners(mask);
        if (!found)
            return {};
        // The mask's outline follows the printed border only roughly where specks of the background
        // join it; the corners go where the border's own edges meet.
        const CornerList corners = qmk::SnapCornersToBorder(picture, *found, kBorderContrast);
        if (foundCorners)
            *foundCorners = corners;
        ApplyMask(picture, mask);
        const cv::Mat sheet = WarpSheet(picture, corners);
        if (sheet.empty())
            return {};
        return NormalizeOrientation(sheet);
    } catch (const cv::Exception&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

cv::Mat ExtractSheetRegion(const cv::Mat& picture, RecognitionSink& sink)
{
    CV_Assert(picture.type() == CV_8UC1);
    cv::Mat work = EqualizeHistogram(picture);
    ThresholdImage(work, kDarkThreshold);
    cv::erode(work, work, cv::Mat());
    ThresholdImage(work, kDarkThreshold);
    if (cv::countNonZero(work) == 0)
        return {};

    const ComponentLabels components = LabelComponents(work);
    const std::array<SideMiddle, 4> middles = SideMiddles(picture.size());
    std::array<int, 4> middleLabels{};
    for (int i = 0; i < 4; ++i)
        middleLabels[i] = components.labels.at<int>(middles[i].position);

    // Label 0 is the region whose root comes first in raster order, normally the background that
    // reaches the top edge; any other region at a side's middle cuts the background there.
    for (int i = 0; i < 4; ++i) {
        if (middleLabels[i] > 0) {
            sink.status(middles[i].disturbanceCode);
            break;
        }
    }

    cv::Mat mask(picture.size(), CV_8UC1, cv::Scalar(255));
    mask.setTo(0, components.labels == BackgroundLabel(middleLabels));
    if (cv::countNonZero(mask) == 0)
        return {};
    KeepLargestComponent(mask);
    if (cv::sum(mask)[0] < kMinimumMaskSum)
        return {};
    if (TouchesFrame(mask))
        return {};
    return mask;
}

std::optional<CornerList> FindSheetCorners(const cv::Mat& mask)
{
    CV_Assert(mask.type() == CV_8UC1);
    cv::Mat edges;
    cv::Canny(mask, edges, kCannyLow, kCannyHigh, kCannyAperture, false);
    ThresholdImage(edges, kEdgeThreshold);
    const std::vector<cv::Point2f> edgePoints = EdgePixelPositions(edges);
    if (edgePoints.empty())
        return std::nullopt;

    const cv::RotatedRect box = cv::minAreaRect(edgePoints);
    cv::Point2f boxCorners[4];
    box.points(boxCorners);
    for (const cv::Point2f& corner : boxCorners) {
        if (!InsideImage(corner.x, corner.y, mask.size()))
            return std::nullopt;
    }

    // A third of the box's shorter side: enough to separate the sides at rounded or bent corners.
    const float w = box.size.width, h = box.size.height;
    const int blank = static_cast<int>((w + h - std::fabs(w - h)) / 6);
    cv::Mat sides = CutOutlineIntoSides(mask, boxCorners, blank);
    const ComponentLabels pieces = LabelComponents(sides);
    if (pieces.sizes.size() != 4)
        return std::nullopt;

    const std::array<std::vector<cv::Point2f>, 4> sidePoints = SidePixelPositions(pieces.labels);
    std::array<SideLine, 4> lines;
    for (int label = 0; label < 4; ++label)
        cv::fitLine(sidePoints[label], lines[label], cv::DIST_L2, 0, 0.01, 0.01);

    // The side most nearly parallel to side 0 is its opposite; it goes to slot 1.
    int opposite = 1;
    float bestParallel = std::fabs(lines[0][0] * lines[1][0] + lines[0][1] * lines[1][1]);
    for (int i = 2; i < 4; ++i) {
        const float parallel = std::fabs(lines[0][0] * lines[i][0] + lines[0][1] * lines[i][1]);
        if (parallel > bestParallel) {
            bestParallel = parallel;
            opposite = i;
        }
    }
    std::swap(lines[1], lines[opposite]);

    const std::pair<int, int> cornerSides[4] = {{0, 2}, {0, 3}, {1, 3}, {1, 2}};
    CornerList corners;
    for (int i = 0; i < 4; ++i) {
        const std::optional<cv::Point> corner = Intersect(lines[cornerSides[i].first], lines[cornerSides[i].second]);
        if (!corner || !InsideImage(corner->x, corner->y, mask.size()))
            return std::nullopt;
        corners[i] = *corner;
    }
    return corners;
}

cv::Mat LocateCardClosedRegion(cv::Mat& picture, RecognitionSink& sink)
{
    return LocateClosedRegion(picture, nullptr, sink);
}

cv::Mat LocateCardClosedRegionEx(cv::Mat& picture, CornerList& corners, RecognitionSink& sink)
{
    return LocateClosedRegion(picture, &corners, sink);
}
