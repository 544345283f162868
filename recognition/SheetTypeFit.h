// Whether a found sheet is of the answer key's sheet type, judged by where its marks and print lie.
#pragma once

#include <opencv2/core/mat.hpp>

class Card;

namespace qmk {

// True when the upright grey `sheet` fits `card`'s layout as well as any sheet type could:
// - its pencil marks sit in the middle of the layout's bubbles. A sheet of another grid read on this
//   one has its marks straddle the cells or fall on cells without a bubble; it is refused when at
//   least three of its marks, and a fifth of them, are so misplaced (a student's few stray marks are
//   not);
// - no sheet type of the catalog with the same grid fits it better. Such a type differs where one
//   prints a question number and the other a bubble: the type whose bubble cells there hold the
//   marks fits better, and without marks there the one whose number cells look more like printed
//   numbers than its bubble cells do.
// The handwriting boxes above the exam number are not judged.
bool SheetFitsLayout(const cv::Mat& sheet, const Card& card);

} // namespace qmk
