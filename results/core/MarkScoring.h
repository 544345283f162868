// A graded sheet's row scored again from its marks: the letters filled per question, the cells and total.
#pragma once

#include "MarkFile.h"

#include <span>
#include <string>
#include <vector>

class CQMKApp;

namespace qmk {

// A question has at most this many options, A to H.
inline constexpr int kOptionsPerQuestion = 8;

// "A".."H" for options 1..8, "X" for anything else.
std::string ChoiceLetter(int option);

// The letters filled for a question ("漏选" when none), options 1..8 in order: for each option the
// first filled record of its code gives the letter of its option number.
std::string FilledLetters(std::span<const CorrectionMark> marks, int itemNo);

// What a sheet scores under the key; each window places it in its own list columns.
struct RowScore {
    std::string total;               // "%.1f"
    std::vector<std::string> cells;  // the answer cell of key slot q at q - 1
};

// Every question of the key scored from the marks, the points summed as the grading step sums them.
RowScore ScoreMarks(const CQMKApp& key, std::span<const CorrectionMark> marks);

} // namespace qmk
