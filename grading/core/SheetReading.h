// What the grading step reads off a rectified sheet before it touches any window state: the exam
// number, the key's questions, the mark table and the marked pictures. Safe on any thread.
#pragma once

#include "MarkPoint.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>

class Card;

// The grading values a reading depends on, taken on the window's thread.
struct SheetReadingSetup {
    int thresholdBlock = 0;       // block size of the adaptive threshold, before the sheet's own limit
    int thresholdOffset = 0;      // its constant
    int darkThreshold = 0;        // grey level up to which a pixel of the thresholded sheet is dark
    float fillRatio = 0.2f;       // dark share above which an option counts as filled
    int codeDigits = 0;           // exam-number digits read, from the right
    bool binaryPicture = false;   // the marked picture shows the thresholded sheet instead of the sheet
    bool ignoreCode = false;      // the number reads "XXXX"
    bool outlineBlanks = false;   // a blank question's label cell is outlined in green
    std::vector<int> questions;   // the key's question number of each slot, slot 1 first
};

struct SheetReading {
    std::string code;             // the exam number as read
    cv::Mat numberPicture;        // BGR: the sheet with the number outlined and written, as a number question shows it
    cv::Mat markedPicture;        // the same with the answers marked: the picture kept for the student
    std::vector<std::optional<std::string>> answers;  // per key slot; none for a question not on the sheet
    std::array<MarkPoint, kMarkTableSize> marks{};    // the answer cells of this sheet only
};

// `sheet` is 8-bit grey and not empty.
SheetReading ReadSheet(const cv::Mat& sheet, const Card& card, const SheetReadingSetup& setup);
