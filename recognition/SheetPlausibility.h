// Whether a found sheet plausibly is the layout the right way up, before any of it is read.
#pragma once

#include <opencv2/core/mat.hpp>

#include <optional>

#include "CornerList.h"

class Card;

namespace qmk {

// Nothing when the sheet a finder returned plausibly is `card`'s layout the right way up, otherwise the
// recognition status that says why not (RecognitionStatus.h): kSheetImplausible for a sheet too small
// to read or not grey, kNoPrintedBorder, kNoOrientationMark, kWrongSheetType (in the order checked).
// `sheet` is the upright grey sheet, found at `corners` of the grey `picture` the finder searched. Its
// cells must be at least four pixels each way; the orientation mark must fill the middle of its
// top-left cell, clearly darker than the middles of the other three corner cells; along every side of
// the corners' quadrilateral the printed border must run as a thin dark line (darker than the paper by
// more than `darkOffset`) no further than a third of a cell from the side, with no stretch of more
// than two cells where it is missing, and reach three of the corners (the mark fills the fourth); and
// the sheet must be of `card`'s type as SheetFitsLayout judges it. A sheet found at wrong corners (the
// paper's edge, a shadow's, a line inside the sheet), turned to the wrong corner or of another type
// fails, and must not be graded.
std::optional<int> SheetRefusal(const cv::Mat& picture, const CornerList& corners, const cv::Mat& sheet,
                                const Card& card, int darkOffset);

} // namespace qmk
