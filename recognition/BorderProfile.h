// Where a sheet's printed border crosses a line of the grey picture: a thin dark line between light.
#pragma once

#include <optional>

#include <opencv2/core/mat.hpp>

#include "CornerList.h"

namespace qmk {

// How far across a line the border is looked for, each way, unless a caller asks for more.
inline constexpr int kLineSearchReach = 8;

// Looking across a line at `at` along the unit `normal`, up to `reach` pixels each way (as far as the
// picture goes): when the grey values there span more than `darkOffset` (and 20) levels, and the dark
// run nearest `at` (below the middle level) is at most 6 pixels wide with light beyond it on both
// sides, the distance from `at` to where that run ends toward `normal`, to a fraction of a pixel. None
// where there is no such thin line: where a dark desk meets the paper the dark part runs on past the
// reach.
std::optional<double> ThinLineEdge(const cv::Mat& grey, cv::Point2d at, cv::Point2d normal, int darkOffset,
                                   int reach = kLineSearchReach);

// True when the grey values across a line at `at`, up to 8 pixels each way along the unit `normal`,
// span more than `darkOffset` (and 20) levels: the line runs along an edge of the picture, not
// through an even area.
bool HasContrastAcross(const cv::Mat& grey, cv::Point2d at, cv::Point2d normal, int darkOffset);

// A straight line: a point on it and its unit direction.
struct BorderLine {
    cv::Point2d point;
    cv::Point2d direction;
};

// The outer edge of the printed border along the side from a to b, `outward` pointing off the sheet:
// where the border's thin dark line is found across the side (`samples` points spread between the
// ends, as by ThinLineEdge with `reach`), the line fitted through those edge points, robust to a
// stray one. None where fewer than three points find it.
std::optional<BorderLine> FitBorderEdge(const cv::Mat& grey, cv::Point2d a, cv::Point2d b, cv::Point2d outward,
                                        int darkOffset, int samples, int reach = kLineSearchReach);

// The outer edge of the printed border inside a paper's edge that runs from a to b, `outward` pointing
// off the paper: the first thin dark line met going inward from the edge, up to `reach` pixels, at
// `samples` points spread between the ends, and the line fitted through those points. None unless
// more than half the points find one, so that a sheet printed to its paper's edge keeps that edge.
std::optional<BorderLine> FitBorderInsidePaperEdge(const cv::Mat& grey, cv::Point2d a, cv::Point2d b,
                                                   cv::Point2d outward, int darkOffset, int samples, int reach);

// The corners, in their cyclic order, moved to where the fitted outer edges of the printed border along
// their four sides meet; the corners themselves when a side's border is not found or a meeting point
// is not finite or lies outside the picture. The border is looked for up to twice the usual reach
// from each side, since an outline's corner can stray that far from the border's.
CornerList SnapCornersToBorder(const cv::Mat& grey, const CornerList& corners, int darkOffset);

// Unit normal of the line from a to b, turned toward `toward` (either one for a zero `toward`); none
// for a line of no length.
std::optional<cv::Point2d> NormalToward(cv::Point2d a, cv::Point2d b, cv::Point2d toward);

} // namespace qmk
