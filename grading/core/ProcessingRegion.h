// The geometry of image-folder grading: processing regions, the working image and the subjective area.
#pragma once

#include "CornerList.h"

#include <optional>
#include <string>
#include <string_view>

#include <opencv2/core/types.hpp>

// The finders work on a picture scaled to this width.
inline constexpr int kWorkingWidth = 600;
// A region drag must be wider and higher than this many picture pixels.
inline constexpr int kMinimumRegionSide = 200;

// The working image's height for a picture (or region) of w x h: scaled to kWorkingWidth with its
// proportions kept (h * 600 / w in integers), so a portrait scan is not stretched into a shape the
// finders cannot follow. 0 for an empty picture.
int WorkingHeight(int width, int height);

// The first four comma-separated integers of a region text "x,y,w,h"; none for an empty or
// malformed text.
std::optional<cv::Rect> ParseRegionText(std::string_view text);
// "x,y,w,h".
std::string RegionText(const cv::Rect& region);

// The part of a picture that is processed: the row's region clipped to the picture, or the whole
// picture when the row has no region. None when the region lies wholly outside the picture.
std::optional<cv::Rect> ProcessingArea(std::string_view regionText, cv::Size picture);

// A finished drag in the region window, in picture pixels: the corners are ordered per axis and kept
// inside the picture; accepted when both sides exceed kMinimumRegionSide.
struct RegionDrag {
    cv::Rect region;
    bool accepted = false;
};
RegionDrag FinishRegionDrag(cv::Point start, cv::Point end, cv::Size picture);

// The positions of the subjective-area list, in display order.
enum class SubjectiveMode { WholeSheet = 0, NotOnComputer = 1, AboveSheet = 2, BelowSheet = 3 };

// True for the two modes that cut a subjective area out of the picture.
bool CutsSubjectiveArea(int mode);

// The subjective area in picture pixels for a sheet found at `corners` of the working image made from
// `area` of the picture: the full picture width above the sheet's highest corner or below its lowest
// one. The corner rows are carried back through the working image's scaling and the area's offset.
// None for the other modes or when nothing remains above (below) the sheet.
std::optional<cv::Rect> SubjectiveArea(int mode, const CornerList& corners, const cv::Rect& area,
                                       int workingHeight, cv::Size picture);
