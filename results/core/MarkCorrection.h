// Correcting a graded sheet by clicks on its picture: the cell under a click, turned over and outlined.
#pragma once

#include "MarkFile.h"

#include <optional>
#include <span>

#include <opencv2/core/mat.hpp>

namespace qmk {

// The first record whose cell strictly contains (x, y): a click on a border hits nothing.
std::optional<int> HitMarkCell(std::span<const CorrectionMark> marks, int x, int y);

// Outlines the cell on the canvas as it was (filled: `clearedColour`, 2 pixels; empty: red, 1 pixel) and
// turns its filled flag over. Earlier outlines stay: the wider one covers the narrower.
void ToggleMarkCell(CorrectionMark& cell, cv::Mat& canvas, const cv::Scalar& clearedColour);

} // namespace qmk
