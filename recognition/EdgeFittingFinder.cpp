// The edge-fitting sheet finder shared by camera and image-folder grading.
#include "EdgeFittingFinder.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

#include <opencv2/imgproc.hpp>

#include "BlackBorderCut.h"
#include "EdgeFitCornerCleanup.h"
#include "EdgeFitGeometry.h"
#include "SheetWarp.h"

namespace {

constexpr double kCannyLow = 50.0;
constexpr double kCannyHigh = 150.0;
constexpr int kCannyAperture = 3;
constexpr double kHoughPi = 3.141592653589793;
constexpr double kMinSegmentLength = 50.0;
constexpr double kBorderCutBandRatio = 0.25;

const cv::Scalar kRed(0, 0, 255);
constexpr int kMarkThickness = 2;
constexpr int kCornerCircleRadius = 10;

enum class Side { Top, Bottom, Left, Right };

struct SideSearch {
    Side side;
    int failCode;
};

// Searched in this order; each failure stops the search with the side's code.
constexpr SideSearch kSideSearches[] = {
    {Side::Top, RecognitionStatus::kNoTopEdge},
    {Side::Bottom, RecognitionStatus::kNoBottomEdge},
    {Side::Left, RecognitionStatus::kNoLeftEdge},
    {Side::Right, RecognitionStatus::kNoRightEdge},
};

bool IsLeftOrRight(Side side)
{
    return side == Side::Left || side == Side::Right;
}

// The half of a W x H picture in which a side is looked for; the bottom and right halves start one
// pixel before the middle and the side halves are one pixel narrower, as the tuned settings expect.
cv::Rect SideRegion(Side side, cv::Size picture)
{
    const int w = picture.width;
    const int h = picture.height;
    cv::Rect region;
    switch (side) {
    case Side::Top: region = {0, 0, w, h / 2}; break;
    case Side::Bottom: region = {0, h / 2 - 1, w, h / 2}; break;
    case Side::Left: region = {0, 0, w / 2 - 1, h}; break;
    case Side::Right: region = {w / 2 - 1, 0, w / 2 - 1, h}; break;
    }
    return region & cv::Rect(cv::Point(), picture);
}

// Votes a side's segment needs: a share of the usable width for top and bottom, of the usable
// height for left and right.
int SideVotes(Side side, const EdgeFitParams& params)
{
    const EdgeFitMargins& m = params.margins;
    const int usable = IsLeftOrRight(side) ? params.reference.height - m.top - m.bottom
                                           : params.reference.width - m.left - m.right;
    return static_cast<int>(static_cast<float>(usable) * params.edgeScale);
}

bool SizeDiffers(int actual, int reference, int tolerancePercent)
{
    const int percent = static_cast<int>(std::abs(actual - reference) / static_cast<double>(reference) * 100.0);
    return percent >= tolerancePercent;
}

struct SheetEdges {
    EdgeLine top, bottom, left, right;

    EdgeLine& of(Side side)
    {
        switch (side) {
        case Side::Top: return top;
        case Side::Bottom: return bottom;
        case Side::Left: return left;
        case Side::Right: break;
        }
        return right;
    }
};

} // namespace

cv::Mat EdgeFittingFinder::locate(const cv::Mat& picture, const EdgeFitParams& params, RecognitionSink& sink,
                                  CornerList* corners)
{
    try {
        return search(picture, params.clamped(), sink, corners);
    } catch (const std::exception&) {
        // A worker thread must not end the program over one picture.
        return {};
    }
}

cv::Mat EdgeFittingFinder::search(const cv::Mat& picture, const EdgeFitParams& params, RecognitionSink& sink,
                                  CornerList* corners)
{
    if (picture.empty() || picture.type() != CV_8UC1)
        return {};

    const auto show = [&] {
        if (params.showSteps)
            sink.showImage(kSheetPictureControlId, m_drawing);
    };

    cv::adaptiveThreshold(picture, m_binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                          params.thresholdBlockSize, params.sensitivity);
    if (params.showSteps)
        cv::cvtColor(m_binary, m_drawing, cv::COLOR_GRAY2BGR);
    show();
    cv::Canny(m_binary, m_edges, kCannyLow, kCannyHigh, kCannyAperture, false);
    cv::dilate(m_edges, m_edges, cv::Mat());

    SheetEdges edges;
    for (const SideSearch& sideSearch : kSideSearches) {
        const cv::Rect region = SideRegion(sideSearch.side, picture.size());
        m_segments.clear();
        if (!region.empty())
            cv::HoughLinesP(m_edges(region), m_segments, params.pixelPrecision, kHoughPi / params.anglePrecision,
                            SideVotes(sideSearch.side, params), kMinSegmentLength, params.lineGap);
        if (m_segments.empty()) {
            sink.status(sideSearch.failCode);
            return {};
        }
        const bool sideEdge = IsLeftOrRight(sideSearch.side);
        const cv::Vec4i& chosen = m_segments[LongestSegment(m_segments, sideEdge)];
        if (sideEdge) {
            const std::optional<EdgeLine> line = LeftRightLine(chosen, region.tl());
            if (!line) {
                sink.status(sideSearch.failCode);
                return {};
            }
            edges.of(sideSearch.side) = *line;
        } else {
            edges.of(sideSearch.side) = TopBottomLine(chosen, region.tl());
        }
        if (params.showSteps) {
            cv::line(m_drawing, cv::Point(chosen[0], chosen[1]) + region.tl(),
                     cv::Point(chosen[2], chosen[3]) + region.tl(), kRed, kMarkThickness, cv::LINE_4);
        }
        show();
    }

    if (!EdgesParallel(edges.top, edges.bottom, params.topBottomTolerance)) {
        sink.status(RecognitionStatus::kTopBottomNotParallel);
        return {};
    }
    if (!EdgesParallel(edges.left, edges.right, params.leftRightTolerance)) {
        sink.status(RecognitionStatus::kLeftRightNotParallel);
        return {};
    }

    // Corners must lie in the usable part of the frame and in the picture actually given: a camera
    // frame cut to its view is narrower than the frame size the bounds come from.
    const cv::Size bounds(std::min(params.cornerBounds().width, picture.cols),
                          std::min(params.cornerBounds().height, picture.rows));
    const std::optional<cv::Point> topLeft = EdgeCorner(edges.top, edges.left, bounds);
    const std::optional<cv::Point> topRight = EdgeCorner(edges.top, edges.right, bounds);
    const std::optional<cv::Point> bottomLeft = EdgeCorner(edges.bottom, edges.left, bounds);
    const std::optional<cv::Point> bottomRight = EdgeCorner(edges.bottom, edges.right, bounds);
    if (!topLeft || !topRight || !bottomLeft || !bottomRight) {
        sink.status(RecognitionStatus::kSheetNotStraight);
        return {};
    }
    const CornerList sheetCorners = {*topLeft, *bottomLeft, *bottomRight, *topRight};
    if (corners)
        *corners = sheetCorners;

    if (!EdgesPerpendicular(edges.top, edges.left, params.perpendicularTolerance)) {
        sink.status(RecognitionStatus::kEdgesNotPerpendicular);
        return {};
    }

    if (params.showSteps) {
        for (const cv::Point& corner : {*topLeft, *bottomLeft, *topRight, *bottomRight})
            cv::circle(m_drawing, corner, kCornerCircleRadius, kRed, 1, cv::LINE_8);
        cv::line(m_drawing, *topLeft, *bottomLeft, kRed, kMarkThickness, cv::LINE_4);
        cv::line(m_drawing, *topLeft, *topRight, kRed, kMarkThickness, cv::LINE_4);
        cv::line(m_drawing, *bottomRight, *topRight, kRed, kMarkThickness, cv::LINE_4);
        cv::line(m_drawing, *bottomLeft, *bottomRight, kRed, kMarkThickness, cv::LINE_4);
    }

    cv::Mat sheet = WarpSheet(picture, sheetCorners);
    if (params.cleanCorners) {
        CleanSheetCorners(sheet, params.cornerArea);
        CutBlackBorder(sheet, params.blackBorderCutValue, true, kBorderCutBandRatio, params.sensitivity);
    }
    sheet = NormalizeOrientation(sheet);
    if (sheet.empty())
        return {};

    const cv::Size reference = params.referenceSheet;
    if (reference.width != 0 && reference.height != 0
        && (SizeDiffers(sheet.cols, reference.width, params.scaleTolerance)
            || SizeDiffers(sheet.rows, reference.height, params.scaleTolerance))) {
        sink.status(RecognitionStatus::kWrongSheetSize);
        return {};
    }

    show();
    if (params.reportSuccess)
        sink.status(RecognitionStatus::kSheetFound);
    return sheet;
}

cv::Mat LocateCardEdgeFitting(EdgeFittingFinder& finder, const cv::Mat& picture, const EdgeFitParams& params,
                              RecognitionSink& sink)
{
    return finder.locate(picture, params, sink);
}

cv::Mat LocateCardEdgeFittingEx(EdgeFittingFinder& finder, const cv::Mat& picture, CornerList& corners,
                                const EdgeFitParams& params, RecognitionSink& sink)
{
    return finder.locate(picture, params, sink, &corners);
}
