// Least-squares homography from point correspondences.
#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

// A 3x3 CV_64F matrix (h33 = 1) mapping each source point onto its destination in the least-squares
// sense; an empty matrix, with a warning on stderr, when fewer than four pairs are given.
cv::Mat lsq_homog(const cv::Point2d* source, const cv::Point2d* destination, int n);
