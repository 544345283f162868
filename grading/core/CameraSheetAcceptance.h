// Whether a sheet found in a camera frame goes on to grading, and the hint it gives the teacher.
#pragma once

#include "FindSheet.h"

#include <optional>

#include <opencv2/core/types.hpp>

struct SheetAcceptance {
    bool accepted = false;
    std::optional<int> status;  // a RecognitionStatus code to show, if any
};

// Sheets under 250 x 100 pixels are dropped without a word. A closed-region sheet whose width or
// height differs from the reference sheet by `scaleTolerance` percent or more (truncated) is dropped
// with "wrong size"; the edge-fitting finder checks the size itself. An accepted sheet tells whether
// the camera could be lowered: its width is at most 0.65 of the usable frame width.
SheetAcceptance JudgeCameraSheet(cv::Size sheet, SheetFinderKind finder, cv::Size referenceSheet,
                                 int scaleTolerance, int usableFrameWidth);
