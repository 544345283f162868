// The view crop of camera grading: margins of the frame hidden from the finders and the preview.
#pragma once

#include <opencv2/core/mat.hpp>

struct ViewCrop {
    bool enabled = false;
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    bool whiteFill = true;  // margins painted white, else black

    bool operator==(const ViewCrop&) const = default;
};

// The margins made usable for a frame of `frame`: a margin that reaches the frame's size is dropped,
// a pair that leaves less than two pixels between them is dropped, and the bottom and right margins
// are at least 1, so the outline drawn at them stays inside the frame.
ViewCrop CorrectViewCrop(ViewCrop crop, cv::Size frame);

// Draws the black outline of a corrected crop on the grey frame, paints the margins outside it and
// returns the inside of the outline: the part of the frame the finders search.
cv::Rect ApplyViewCrop(cv::Mat& grey, const ViewCrop& corrected);
