// Closed-region sheet finder: the sheet as the large region cut off from the background at the edges.
#pragma once

#include <optional>

#include <opencv2/core/mat.hpp>

#include "CornerList.h"
#include "RecognitionStatus.h"

// Sheet mask of a grey picture (255 on the sheet region, 0 elsewhere), or empty when no region that
// keeps clear of the picture's one-pixel frame is found. Sends at most one side-disturbance code
// (top, left, right, bottom first) to the sink, whatever the outcome.
cv::Mat ExtractSheetRegion(const cv::Mat& picture, RecognitionSink& sink);

// The four corners of the mask's region in cyclic order, from straight lines fitted to its four sides.
std::optional<CornerList> FindSheetCorners(const cv::Mat& mask);

// Camera grading: the upright, rectified sheet in the grey picture, or empty. Shows the mask in the
// sink's sheet picture control. Once corners are found, the picture is set to 0 outside the sheet mask.
cv::Mat LocateCardClosedRegion(cv::Mat& picture, RecognitionSink& sink);

// Image-folder grading: as LocateCardClosedRegion, and `corners` receives the corners as soon as they
// are found, also when a later step fails.
cv::Mat LocateCardClosedRegionEx(cv::Mat& picture, CornerList& corners,
                                 RecognitionSink& sink = NullRecognitionSink());
