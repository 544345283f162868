// Line arithmetic of the edge-fitting search: a segment's steepness and line, the checks and the corners.
#pragma once

#include <optional>

#include <opencv2/core/types.hpp>

// Slope that stands for an exactly vertical side (a line at 89 degrees); the side's x is kept as intercept.
inline constexpr float kVerticalMarkerSlope = 57.29f;

// y = slope * x + intercept in picture coordinates; slopes and intercepts are float on purpose,
// so corners truncate the way the settings were tuned for.
struct EdgeLine {
    float slope = 0.0f;
    float intercept = 0.0f;

    bool isVerticalMarker() const;
    // Direction in degrees, -90..90.
    double angleDegrees() const;
};

float SegmentLength(const cv::Vec4i& segment);
// At least 45 degrees from the horizontal, either way.
bool IsSteepSegment(const cv::Vec4i& segment);
// At least 45 degrees from the vertical, either way: the same rule with the axes swapped.
bool IsShallowSegment(const cv::Vec4i& segment);

// Line of a top or bottom segment found in a region whose top-left is origin.
EdgeLine TopBottomLine(const cv::Vec4i& segment, cv::Point origin);
// Line of a left or right segment; an exactly vertical one becomes the vertical marker,
// and a flat one gives no line.
std::optional<EdgeLine> LeftRightLine(const cv::Vec4i& segment, cv::Point origin);

// Opposite sides agree when the angle between them is below the tolerance; lines just either
// side of vertical (89 and -89 degrees) are 2 degrees apart, not 178.
bool EdgesParallel(const EdgeLine& a, const EdgeLine& b, int toleranceDegrees);
bool EdgesPerpendicular(const EdgeLine& top, const EdgeLine& left, int toleranceDegrees);

// Meeting point of a top or bottom line with a side line, truncated toward zero; none when it is
// not finite or not strictly inside (0, 0)..bounds.
std::optional<cv::Point> EdgeCorner(const EdgeLine& topOrBottom, const EdgeLine& side, cv::Size bounds);
