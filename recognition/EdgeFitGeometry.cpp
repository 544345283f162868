// Line arithmetic of the edge-fitting search.
#include "EdgeFitGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The degree conversion the tolerances were tuned with.
constexpr double kPiForDegrees = 3.1415926;
// A segment at exactly 45 degrees counts as steep, and since IsShallowSegment swaps the axes, it
// counts as shallow as well.
constexpr double kSteepDegrees = 45.0;
// Float tolerance within which a slope is read as kVerticalMarkerSlope.
constexpr float kMarkerMatch = 0.0001f;

double DegreesOfSlope(double slope)
{
    // A NaN slope gives a NaN angle, which fails every comparison, so a zero-length segment is
    // neither steep nor shallow.
    return std::atan(slope) * 180.0 / kPiForDegrees;
}

// dy / dx in float; an exactly vertical segment gives an infinite slope of dy's sign.
float SegmentSlope(int dx, int dy)
{
    // Swapping a segment's ends negates both dx and dy, which leaves the slope unchanged, so end
    // order never matters.
    if (dx == 0) {
        if (dy == 0)
            return std::numeric_limits<float>::quiet_NaN();
        return dy > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(dy) / static_cast<float>(dx);
}

// The line passes through the segment's first end, shifted by origin; e.g. end (10, 20), origin
// (5, 5), slope 0.5 give x 15, y 25 and intercept 17.5.
EdgeLine LineThrough(const cv::Vec4i& segment, cv::Point origin, float slope)
{
    const float x = static_cast<float>(segment[0] + origin.x);
    const float y = static_cast<float>(segment[1] + origin.y);
    return {slope, y - slope * x};
}

// Truncation toward zero, refused for values an int cannot hold.
std::optional<int> TruncateToInt(float value)
{
    constexpr float kLimit = 2147483520.0f; // largest float below 2^31
    // Parallel lines in EdgeCorner divide by zero, and the resulting infinity or NaN is refused
    // here.
    if (!std::isfinite(value) || std::fabs(value) > kLimit)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

bool EdgeLine::isVerticalMarker() const
{
    return std::fabs(slope - kVerticalMarkerSlope) < kMarkerMatch;
}

double EdgeLine::angleDegrees() const
{
    return DegreesOfSlope(slope);
}

float SegmentLength(const cv::Vec4i& segment)
{
    const float dx = static_cast<float>(segment[0] - segment[2]);
    const float dy = static_cast<float>(segment[1] - segment[3]);
    return std::sqrt(dx * dx + dy * dy);
}

bool IsSteepSegment(const cv::Vec4i& segment)
{
    // Examples: segment (0,0,2,10) has slope 5 and about 78.7 degrees, so it is steep; (0,0,10,2)
    // has about 11.3 degrees, so it is not.
    const double angle = DegreesOfSlope(SegmentSlope(segment[0] - segment[2], segment[1] - segment[3]));
    return angle <= -kSteepDegrees || angle >= kSteepDegrees;
}

bool IsShallowSegment(const cv::Vec4i& segment)
{
    // Swapping x and y of both ends turns slope dy/dx into dx/dy, so steep in swapped axes means
    // within 45 degrees of horizontal.
    return IsSteepSegment({segment[1], segment[0], segment[3], segment[2]});
}

EdgeLine TopBottomLine(const cv::Vec4i& segment, cv::Point origin)
{
    return LineThrough(segment, origin, SegmentSlope(segment[0] - segment[2], segment[1] - segment[3]));
}

std::optional<EdgeLine> LeftRightLine(const cv::Vec4i& segment, cv::Point origin)
{
    const int dx = segment[0] - segment[2];
    // A segment with dx 0 skips the steepness test, even one of zero length; the line is then x =
    // segment[0] + origin.x.
    if (dx == 0)
        return EdgeLine{kVerticalMarkerSlope, static_cast<float>(segment[0] + origin.x)};
    // A flat segment gives no line, and the finder turns that into the side's failure status.
    if (!IsSteepSegment(segment))
        return std::nullopt;
    return LineThrough(segment, origin, SegmentSlope(dx, segment[1] - segment[3]));
}

bool EdgesParallel(const EdgeLine& a, const EdgeLine& b, int toleranceDegrees)
{
    double difference = std::fabs(a.angleDegrees() - b.angleDegrees());
    // Example: 89 and -89 differ by 178, and min(178, 180 - 178) leaves 2.
    difference = std::min(difference, 180.0 - difference);
    return difference < toleranceDegrees;
}

bool EdgesPerpendicular(const EdgeLine& top, const EdgeLine& left, int toleranceDegrees)
{
    // No wrap here: e.g. top 2 and left -88 give |90| - 90 = 0, while top 2 and left 88 give 86,
    // which is 4 off a right angle.
    const double offRightAngle = std::fabs(std::fabs(top.angleDegrees() - left.angleDegrees()) - 90.0);
    return offRightAngle < toleranceDegrees;
}

std::optional<cv::Point> EdgeCorner(const EdgeLine& topOrBottom, const EdgeLine& side, cv::Size bounds)
{
    // Solving m1 x + b1 = m2 x + b2 gives x = (b2 - b1) / (m1 - m2); for the marker, the intercept
    // is already x.
    const float xExact = side.isVerticalMarker()
        ? side.intercept
        : (side.intercept - topOrBottom.intercept) / (topOrBottom.slope - side.slope);
    const std::optional<int> x = TruncateToInt(xExact);
    if (!x)
        return std::nullopt;
    // y comes from the truncated x, so the corner lies on the top or bottom line at an integer x;
    // e.g. x 100.7 gives 100, and slope 0.1 with intercept 20 gives y 30.
    const std::optional<int> y = TruncateToInt(static_cast<float>(*x) * topOrBottom.slope + topOrBottom.intercept);
    if (!y)
        return std::nullopt;
    // The bounds are strict: a corner on row 0 or column 0, or at the width or height, is refused.
    if (*x <= 0 || *x >= bounds.width || *y <= 0 || *y >= bounds.height)
        return std::nullopt;
    return cv::Point(*x, *y);
}
