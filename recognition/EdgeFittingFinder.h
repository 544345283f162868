// Finds an answer sheet by its four straight border lines and returns it rectified and upright.
#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

#include "CornerList.h"
#include "EdgeFitParams.h"
#include "RecognitionStatus.h"

// Holds the scratch images of one search so that repeated runs reuse their buffers. The owner
// (one per grading window) runs one search at a time; separate finders may run on separate threads.
class EdgeFittingFinder {
public:
    // A grey picture in, the rectified grey sheet out, or an empty Mat when no sheet was found;
    // every reason for giving up goes to the sink as one status code. When corners is given it
    // receives top-left, bottom-left, bottom-right, top-right as soon as all four lie inside the
    // picture, also when a later check fails. Never throws: an OpenCV or allocation failure is
    // "no sheet".
    cv::Mat locate(const cv::Mat& picture, const EdgeFitParams& params, RecognitionSink& sink,
                   CornerList* corners = nullptr);

private:
    cv::Mat search(const cv::Mat& picture, const EdgeFitParams& params, RecognitionSink& sink,
                   CornerList* corners);

    cv::Mat m_binary;  // adaptive threshold of the picture
    cv::Mat m_edges;   // dilated edges of m_binary, the Hough input
    cv::Mat m_drawing; // what the camera window is shown
    std::vector<cv::Vec4i> m_segments;
};

// Camera grading: params from CameraEdgeFitParams.
cv::Mat LocateCardEdgeFitting(EdgeFittingFinder& finder, const cv::Mat& picture, const EdgeFitParams& params,
                              RecognitionSink& sink);

// Image-folder grading: params from FolderEdgeFitParams; corners receives the sheet's corners.
cv::Mat LocateCardEdgeFittingEx(EdgeFittingFinder& finder, const cv::Mat& picture, CornerList& corners,
                                const EdgeFitParams& params, RecognitionSink& sink);
