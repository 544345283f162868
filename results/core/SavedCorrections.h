// A graded sheet's marks brought to its result row as saved: corrections the mark file does not hold.
#pragma once

#include "MarkFile.h"

#include <span>
#include <string>

#include <opencv2/core/mat.hpp>

class CQMKApp;

namespace qmk {

// The mark file keeps the cells as the sheet was read; corrections by click go into the result row and
// the save writes them to result.csv. So that a picture window shows and starts from what was saved,
// every cell whose filled flag the row's answer cells (key slot q at q - 1) say otherwise is turned over
// and outlined on the canvas, as the click that turned it did. A question whose cell is empty or names a
// letter the sheet has no cell for keeps its marks as read.
void ApplySavedCorrections(CorrectionMarks& marks, cv::Mat& canvas, const cv::Scalar& clearedColour,
                           const CQMKApp& key, std::span<const std::string> answerCells);

} // namespace qmk
