// Where the edge-fitting finder looks for each side of the sheet, and which segment it takes there.
#include "EdgeFitSides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "BorderProfile.h"
#include "EdgeFitGeometry.h"

namespace qmk {
namespace {

constexpr double kHoughPi = 3.141592653589793;
constexpr double kMinSegmentLength = 50.0;

// A segment ending this close to the picture's edge runs off the picture.
constexpr int kPictureEdgeReach = 3;

// Points along a segment where the grey picture is looked at across it.
constexpr int kLineSamples = 15;
// The widest blank paper around a print that the border is looked for across, inward from the
// paper's edge.
constexpr int kPaperMarginReach = 40;

cv::Point2d SamplePoint(cv::Point2d a, cv::Point2d b, int i)
{
    return a + (b - a) * (static_cast<double>(i) / (kLineSamples + 1));
}

// The direction away from the sheet's middle for each side.
cv::Point2d Outward(SheetSide side)
{
    switch (side) {
    case SheetSide::Top: return {0, -1};
    case SheetSide::Bottom: return {0, 1};
    case SheetSide::Left: return {-1, 0};
    case SheetSide::Right: break;
    }
    return {1, 0};
}

// True when `holds(point, normal)` is true at more than half of the sample points along the segment.
template <typename Test>
bool HoldsAlongMost(const cv::Vec4i& segment, const Test& holds)
{
    const cv::Point2d a(segment[0], segment[1]);
    const cv::Point2d b(segment[2], segment[3]);
    const std::optional<cv::Point2d> normal = NormalToward(a, b, {0, 0});
    if (!normal)
        return false;
    int count = 0;
    for (int i = 1; i <= kLineSamples; ++i)
        count += holds(SamplePoint(a, b, i), *normal);
    return 2 * count > kLineSamples;
}

bool Admitted(SheetSide side, const cv::Vec4i& segment)
{
    return IsLeftOrRight(side) ? IsSteepSegment(segment) : IsShallowSegment(segment);
}

} // namespace

bool IsLeftOrRight(SheetSide side)
{
    return side == SheetSide::Left || side == SheetSide::Right;
}

void FindSegments(const cv::Mat& edges, const EdgeFitParams& params, std::vector<cv::Vec4i>& segments)
{
    segments.clear();
    if (!edges.empty())
        cv::HoughLinesP(edges, segments, params.pixelPrecision, kHoughPi / params.anglePrecision, SideVotes(params),
                        kMinSegmentLength, params.lineGap);
}

cv::Point SheetMiddle(const cv::Mat& edges, const cv::Mat& grey, const EdgeFitParams& params,
                      std::vector<cv::Vec4i>& segments)
{
    // Only a rough box is wanted, so the search runs on the edges at half size: a quarter of the work.
    cv::Mat halfEdges;
    cv::resize(edges, halfEdges, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    cv::threshold(halfEdges, halfEdges, 0, 255, cv::THRESH_BINARY);
    segments.clear();
    cv::HoughLinesP(halfEdges, segments, params.pixelPrecision, kHoughPi / params.anglePrecision, SideVotes(params) / 2,
                    kMinSegmentLength / 2, std::max(1, params.lineGap / 2));
    // The box around the border's sides, or where the border is too thin to show at this size, around
    // the paper's edges; both keep clear of the picture's border. A box narrower or lower than half the
    // side the searches need holds no sheet (one side alone, a sheet running off the picture).
    std::array<cv::Rect, 2> boxes;
    for (const cv::Vec4i& half : segments) {
        const cv::Vec4i segment = half * 2;
        if (ReachesPictureBorder(segment, grey.size()))
            continue;
        const cv::Rect box = cv::boundingRect(std::array<cv::Point, 2>{{{segment[0], segment[1]}, {segment[2], segment[3]}}});
        const int tier = RunsAlongThinDarkLine(grey, segment, params.sensitivity) ? 0
                         : RunsAlongGreyEdge(grey, segment, params.sensitivity) ? 1
                                                                                 : -1;
        if (tier >= 0)
            boxes[tier] = boxes[tier].empty() ? box : (boxes[tier] | box);
    }
    const int leastSide = SideVotes(params) / 2;
    for (const cv::Rect& box : boxes) {
        if (box.width >= leastSide && box.height >= leastSide)
            return {box.x + box.width / 2, box.y + box.height / 2};
    }
    return {grey.cols / 2, grey.rows / 2};
}

cv::Rect SideRegion(SheetSide side, cv::Size picture, cv::Point middle)
{
    const int w = picture.width;
    const int h = picture.height;
    const int halfWidth = w / 2;
    const int halfHeight = h / 2;
    cv::Rect region;
    switch (side) {
    case SheetSide::Top: region = {0, 0, w, middle.y}; break;
    case SheetSide::Bottom: region = {0, middle.y - 1, w, 2 * halfHeight - middle.y}; break;
    case SheetSide::Left: region = {0, 0, middle.x - 1, h}; break;
    case SheetSide::Right: region = {middle.x - 1, 0, 2 * halfWidth - 1 - middle.x, h}; break;
    }
    if (region.width <= 0 || region.height <= 0)
        return {};
    return region & cv::Rect(cv::Point(), picture);
}

int SideVotes(const EdgeFitParams& params)
{
    const EdgeFitMargins& m = params.margins;
    const int usable = std::min(params.reference.width - m.left - m.right, params.reference.height - m.top - m.bottom);
    return static_cast<int>(static_cast<float>(usable) * params.edgeScale);
}

bool RunsAlongThinDarkLine(const cv::Mat& grey, const cv::Vec4i& segment, int darkOffset)
{
    return HoldsAlongMost(segment, [&](cv::Point2d at, cv::Point2d normal) {
        return ThinLineEdge(grey, at, normal, darkOffset).has_value();
    });
}

bool RunsAlongGreyEdge(const cv::Mat& grey, const cv::Vec4i& segment, int darkOffset)
{
    return HoldsAlongMost(segment, [&](cv::Point2d at, cv::Point2d normal) {
        return HasContrastAcross(grey, at, normal, darkOffset);
    });
}

cv::Vec4i OntoBorder(SheetSide side, const cv::Vec4i& segment, const cv::Mat& grey, int darkOffset)
{
    const cv::Point2d a(segment[0], segment[1]);
    const cv::Point2d b(segment[2], segment[3]);
    std::optional<BorderLine> edge = FitBorderEdge(grey, a, b, Outward(side), darkOffset, kLineSamples);
    if (!edge)
        edge = FitBorderInsidePaperEdge(grey, a, b, Outward(side), darkOffset, kLineSamples, kPaperMarginReach);
    if (!edge)
        return segment;
    // The same extent along the side: x for the top and bottom, y for the left and right.
    const bool alongY = IsLeftOrRight(side);
    const double step = alongY ? edge->direction.y : edge->direction.x;
    if (std::abs(step) < 1e-9)
        return segment;
    const auto across = [&](int along) {
        const double t = (along - (alongY ? edge->point.y : edge->point.x)) / step;
        return static_cast<int>(std::lround(alongY ? edge->point.x + t * edge->direction.x
                                                   : edge->point.y + t * edge->direction.y));
    };
    if (alongY)
        return {across(segment[1]), segment[1], across(segment[3]), segment[3]};
    return {segment[0], across(segment[0]), segment[2], across(segment[2])};
}

bool ReachesPictureBorder(const cv::Vec4i& segment, cv::Size picture)
{
    for (const cv::Point end : {cv::Point(segment[0], segment[1]), cv::Point(segment[2], segment[3])}) {
        if (end.x < kPictureEdgeReach || end.y < kPictureEdgeReach || end.x >= picture.width - kPictureEdgeReach
            || end.y >= picture.height - kPictureEdgeReach)
            return true;
    }
    return false;
}

std::optional<std::size_t> ChooseSideSegment(SheetSide side, const std::vector<cv::Vec4i>& segments,
                                             const cv::Rect& region, const cv::Mat& grey, int darkOffset)
{
    // Preferred first: on a thin dark line and clear of the picture's border; then on a thin dark line;
    // then along an edge of the grey picture (a sheet printed to its paper's edge, where no thin line
    // shows). An outline the threshold drew in an even dark area is never a side.
    enum Tier { kBorderInView, kBorder, kGreyEdge, kTiers };
    std::array<std::optional<std::size_t>, kTiers> longest;
    std::array<float, kTiers> longestLength{};
    const cv::Vec4i offset(region.x, region.y, region.x, region.y);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!Admitted(side, segments[i]))
            continue;
        const cv::Vec4i inPicture = segments[i] + offset;
        const float length = SegmentLength(segments[i]);
        const auto improves = [&](int tier) { return !longest[tier] || length > longestLength[tier]; };
        const auto consider = [&](int tier) {
            if (improves(tier)) {
                longest[tier] = i;
                longestLength[tier] = length;
            }
        };
        // The grey picture is looked at only where the answer could change the choice.
        const bool clear = !ReachesPictureBorder(inPicture, grey.size());
        const bool thinLine = (improves(kBorder) || (clear && improves(kBorderInView)))
                              && RunsAlongThinDarkLine(grey, inPicture, darkOffset);
        if (thinLine) {
            consider(kBorder);
            if (clear)
                consider(kBorderInView);
        } else if (improves(kGreyEdge) && RunsAlongGreyEdge(grey, inPicture, darkOffset)) {
            consider(kGreyEdge);
        }
    }
    for (const std::optional<std::size_t>& choice : longest) {
        if (choice)
            return choice;
    }
    return std::nullopt;
}

} // namespace qmk
