// Drawn marks for test sheets, and reading a rectified sheet back to compare it with what was drawn.
#pragma once

#include "SheetRenderer.h"

#include <opencv2/core/mat.hpp>

class Card;

// Every exam-number digit marked; about a third of the questions blank, most with one answer, some
// with several.
SheetMarks RandomSheetMarks(const Card& card, cv::RNG& rng);

// How many of the drawn digits and bubbles a reading got right.
struct ReadBack {
    int bubbles = 0;
    int bubblesRight = 0;
    int digits = 0;
    int digitsRight = 0;

    bool allRight() const { return bubblesRight == bubbles && digitsRight == digits; }
};

// The reading settings of a grading window with its sliders untouched.
struct ReadingSettings {
    int thresholdBlock = 201;  // the window's block: image folder; the camera uses 31
    int sensitivity = 50;
    float fillRatio = 0.2f;
};

// Thresholds and reads a rectified, upright sheet as the grading step does and compares every digit
// and bubble with what was drawn. A question the reader refuses counts all its bubbles wrong.
ReadBack ReadBackSheet(const cv::Mat& sheet, const Card& card, const SheetMarks& drawn,
                       const ReadingSettings& settings = {});
