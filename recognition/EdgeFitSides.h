// Where the edge-fitting finder looks for each side of the sheet, and which segment it takes there.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <opencv2/core/mat.hpp>

#include "EdgeFitParams.h"

namespace qmk {

enum class SheetSide { Top, Bottom, Left, Right };

bool IsLeftOrRight(SheetSide side);

// The straight segments of the edge picture, by the probabilistic Hough transform with the search's
// resolution, gap and votes and a minimum length of 50.
void FindSegments(const cv::Mat& edges, const EdgeFitParams& params, std::vector<cv::Vec4i>& segments);

// A point inside the sheet: the middle of the box around the segments of the whole picture that run
// along thin dark lines clear of the picture's border, which are the sides of the sheet's printed
// border (a desk's pattern, a lid's shadow or paper running off the picture give none); without such
// segments, of the box around the segments clear of the border along grey edges (the paper's edges);
// without a box at least half the searches' side length each way, the picture's middle. `segments`
// is scratch space.
cv::Point SheetMiddle(const cv::Mat& edges, const cv::Mat& grey, const EdgeFitParams& params,
                      std::vector<cv::Vec4i>& segments);

// The half of a W x H picture on the side's side of `middle`, in which the side is looked for; the
// bottom and right halves start one pixel before the middle line and the side halves are one pixel
// narrower, as the tuned settings expect. With the picture's middle these are the picture's halves.
cv::Rect SideRegion(SheetSide side, cv::Size picture, cv::Point middle);

// Votes a side's segment needs: the edge ratio of the usable picture's shorter side, for every side,
// since a sheet may lie either way round.
int SideVotes(const EdgeFitParams& params);

// True when the segment, in picture coordinates, runs along a thin line of the grey picture that is
// darker by more than `darkOffset` (and 20) than the light on both its sides, as a sheet's printed border is;
// false along the edge of a dark area, such as the desk or scanner lid around the paper.
bool RunsAlongThinDarkLine(const cv::Mat& grey, const cv::Vec4i& segment, int darkOffset);

// True when the grey values across the segment, in picture coordinates, span more than `darkOffset`
// (and 20) levels along most of it: it runs along an edge of the picture, such as the paper's against
// a dark desk, and not through an even area where only the threshold drew an outline.
bool RunsAlongGreyEdge(const cv::Mat& grey, const cv::Vec4i& segment, int darkOffset);

// The segment, in picture coordinates, moved onto the outer edge of the thin dark line it runs along
// (the border's edge toward the side's outside), fitted through the points where that edge is found,
// over the same extent along the side. A segment along the paper's edge, where the border's faint
// line next to a dark surrounding gave no segment of its own, moves inward onto the border found
// across the blank paper. The segment itself where neither is found. The segment's line then follows
// the border to a pixel, not the band of edge pixels the line search saw.
cv::Vec4i OntoBorder(SheetSide side, const cv::Vec4i& segment, const cv::Mat& grey, int darkOffset);

// True when an end of the segment, in picture coordinates, lies on the picture's outer few pixels:
// a line that runs off the picture cannot be a side of a sheet that lies wholly in it.
bool ReachesPictureBorder(const cv::Vec4i& segment, cv::Size picture);

// The segment a side search settles on, of those found in `region` of the grey picture: only
// segments steep enough for the left and right sides (shallow enough for the top and bottom) take
// part; of those, the longest on a thin dark line (by `darkOffset`) that keeps clear of the picture's
// border, else the longest on a thin dark line, else the longest along a grey edge; the earliest of
// equally long ones. None when no segment qualifies.
std::optional<std::size_t> ChooseSideSegment(SheetSide side, const std::vector<cv::Vec4i>& segments,
                                             const cv::Rect& region, const cv::Mat& grey, int darkOffset);

} // namespace qmk
