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
#include "EdgeFitSides.h"
#include "SheetWarp.h"

namespace {

// Canny runs on the binary picture, so these thresholds separate only its 0 and 255 steps.
constexpr double kCannyLow = 50.0;
constexpr double kCannyHigh = 150.0;
constexpr int kCannyAperture = 3;
constexpr double kBorderCutBandRatio = 0.25;

// OpenCV colours are in BGR order, so this scalar is red.
const cv::Scalar kRed(0, 0, 255);
constexpr int kMarkThickness = 2;
constexpr int kCornerCircleRadius = 10;

using qmk::SheetSide;

struct SideSearch {
    SheetSide side;
    int failCode;
};

// Searched in this order; each failure stops the search with the side's code.
constexpr SideSearch kSideSearches[] = {
    {SheetSide::Top, RecognitionStatus::kNoTopEdge},
    {SheetSide::Bottom, RecognitionStatus::kNoBottomEdge},
    {SheetSide::Left, RecognitionStatus::kNoLeftEdge},
    {SheetSide::Right, RecognitionStatus::kNoRightEdge},
};

bool SizeDiffers(int actual, int reference, int tolerancePercent)
{
    // The percentage is truncated; with reference 1000 and tolerance 5, width 1049 gives 4 and
    // passes, while 1050 gives 5 and fails.
    const int percent = static_cast<int>(std::abs(actual - reference) / static_cast<double>(reference) * 100.0);
    return percent >= tolerancePercent;
}

struct SheetEdges {
    EdgeLine top, bottom, left, right;

    // Returns a reference, so the side loop can write each side's line through one call.
    EdgeLine& of(SheetSide side)
    {
        switch (side) {
        case SheetSide::Top: return top;
        case SheetSide::Bottom: return bottom;
        case SheetSide::Left: return left;
        case SheetSide::Right: break;
        }
        return right;
    }
};

} // namespace

cv::Mat EdgeFittingFinder::locate(const cv::Mat& picture, const EdgeFitParams& params, RecognitionSink& sink,
                                  CornerList* corners)
{
    try {
        // Clamping comes first, so the search always sees dialog-range settings; a cv::Exception,
        // which derives from std::exception, ends here with an empty sheet and no status.
        return search(picture, params.clamped(), sink, corners);
    } catch (const std::exception&) {
        // A worker thread must not end the program over one picture.
        return {};
    }
}

cv::Mat EdgeFittingFinder::search(const cv::Mat& picture, const EdgeFitParams& params, RecognitionSink& sink,
                                  CornerList* corners)
{
    // Only 8-bit single-channel grey pictures are searched; anything else returns empty without a
    // status.
    if (picture.empty() || picture.type() != CV_8UC1)
        return {};

    const auto show = [&] {
        if (params.showSteps)
            sink.showImage(kSheetPictureControlId, m_drawing);
    };

    // m_binary, m_edges, m_drawing and m_segments are members overwritten on every call, so they
    // hold only the latest picture's steps.
    cv::adaptiveThreshold(picture, m_binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                          params.thresholdBlockSize, params.sensitivity);
    if (params.showSteps)
        cv::cvtColor(m_binary, m_drawing, cv::COLOR_GRAY2BGR);
    show();
    cv::Canny(m_binary, m_edges, kCannyLow, kCannyHigh, kCannyAperture, false);
    // An empty kernel dilates with OpenCV's default 3 x 3 block, thickening the edges so the Hough
    // search sees unbroken lines.
    cv::dilate(m_edges, m_edges, cv::Mat());

    // Each side is looked for in the half of the picture beyond the middle of the sheet's area, so a
    // sheet lying off-centre still has every side in its own half.
    const cv::Point middle = qmk::SheetMiddle(m_edges, picture, params, m_segments);
    SheetEdges edges;
    for (const SideSearch& sideSearch : kSideSearches) {
        const cv::Rect region = qmk::SideRegion(sideSearch.side, picture.size(), middle);
        // An empty region passes an empty Mat, which leaves no segments, so that side fails with
        // its code.
        qmk::FindSegments(region.empty() ? cv::Mat() : m_edges(region), params, m_segments);
        const std::optional<std::size_t> choice = qmk::ChooseSideSegment(sideSearch.side, m_segments, region, picture, params.sensitivity);
        if (!choice) {
            sink.status(sideSearch.failCode);
            return {};
        }
        // Hough segments are relative to the region and are shifted here into picture coordinates.
        const cv::Vec4i found = m_segments[*choice] + cv::Vec4i(region.x, region.y, region.x, region.y);
        const cv::Vec4i border = qmk::OntoBorder(sideSearch.side, found, picture, params.sensitivity);
        if (qmk::IsLeftOrRight(sideSearch.side)) {
            // The border is already in picture coordinates, so the origin is (0, 0).
            const std::optional<EdgeLine> line = LeftRightLine(border, {});
            // The chosen segment is steep, but OntoBorder may have moved it onto a flat line,
            // which has no side line.
            if (!line) {
                sink.status(sideSearch.failCode);
                return {};
            }
            edges.of(sideSearch.side) = *line;
        } else {
            edges.of(sideSearch.side) = TopBottomLine(border, {});
        }
        if (params.showSteps) {
            cv::line(m_drawing, cv::Point(border[0], border[1]), cv::Point(border[2], border[3]), kRed, kMarkThickness,
                     cv::LINE_4);
        }
        show();
    }

    // The parallel checks run before the corners, so their statuses take precedence over
    // kSheetNotStraight.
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
    // WarpSheet receives the corners in the order top-left, bottom-left, bottom-right, top-right.
    const CornerList sheetCorners = {*topLeft, *bottomLeft, *bottomRight, *topRight};
    // Corners are handed out before the perpendicular test, so a caller receives them even when
    // that test fails.
    if (corners)
        *corners = sheetCorners;

    // Only the top-left angle is tested; the other angles rest on the two parallel checks.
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
    // Corner flood fill and border cut run only on request, and always in this order.
    if (params.cleanCorners) {
        CleanSheetCorners(sheet, params.cornerArea);
        CutBlackBorder(sheet, params.blackBorderCutValue, true, kBorderCutBandRatio, params.sensitivity);
    }
    sheet = NormalizeOrientation(sheet);
    // An empty result from NormalizeOrientation ends the search without a status.
    if (sheet.empty())
        return {};

    const cv::Size reference = params.referenceSheet;
    // The comparison comes after orientation, so sheet width is checked against reference width; a
    // zero dimension turns the check off.
    if (reference.width != 0 && reference.height != 0
        && (SizeDiffers(sheet.cols, reference.width, params.scaleTolerance)
            || SizeDiffers(sheet.rows, reference.height, params.scaleTolerance))) {
        sink.status(RecognitionStatus::kWrongSheetSize);
        return {};
    }

    // Final push of the drawing, now showing the four side lines, the corner circles and the
    // outline.
    show();
    if (params.reportSuccess)
        sink.status(RecognitionStatus::kSheetFound);
    return sheet;
}

cv::Mat LocateCardEdgeFitting(EdgeFittingFinder& finder, const cv::Mat& picture, const EdgeFitParams& params,
                              RecognitionSink& sink)
{
    // No corner list is passed, so corners are not reported.
    return finder.locate(picture, params, sink);
}

cv::Mat LocateCardEdgeFittingEx(EdgeFittingFinder& finder, const cv::Mat& picture, CornerList& corners,
                                const EdgeFitParams& params, RecognitionSink& sink)
{
    return finder.locate(picture, params, sink, &corners);
}
