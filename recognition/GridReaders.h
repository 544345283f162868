// Readers of the exam-number digits and the answer bubbles of a rectified, thresholded sheet.
#pragma once

#include "MarkPoint.h"

#include <optional>
#include <span>
#include <string>

#include <opencv2/core/mat.hpp>

class Card;

// The thresholded sheet and the layout's grid laid over it. Cell (c, r), counted from 1, samples
// the pixels floor((c-1)*w) .. floor(c*w) by floor((r-1)*h) .. floor(r*h), both ends included; a
// cell's dark share is its count of pixels at most darkThreshold divided by floor(w*h).
struct SheetGrid {
    cv::Mat sheet;              // 8-bit single channel
    int darkThreshold = 0;
    float cellWidth = 0.0f;     // sheet width / columns
    float cellHeight = 0.0f;    // sheet height / rows
    int columns = 0;            // the layout's getxnum
    int rows = 0;               // the layout's getynum
    int questionCount = 0;      // the layout's getmaxanswernum
};

// The block size of the adaptive threshold that prepares a sheet for reading: the grading window's
// block, but never wider than four of the layout's cells. A block that spans much of the sheet makes
// the mean around a cell near an edge mostly the frame, the orientation mark and the border the
// threshold replicates beyond the edge, so a filled cell there comes out white. Odd, at least 3.
int ReadingThresholdBlock(int windowBlock, cv::Size sheet, const Card& card);

// The rectified grey sheet thresholded for reading: adaptive mean threshold with that block and
// `offset` subtracted from the mean.
cv::Mat ThresholdSheetForReading(const cv::Mat& sheet, const Card& card, int windowBlock, int offset);

// The grid of `card` over `thresholdedSheet`, with the cell size computed in single precision as the
// grading step does.
SheetGrid MakeSheetGrid(const cv::Mat& thresholdedSheet, int darkThreshold, const Card& card);

struct ExamNumberArea {
    int column = 0;        // leftmost digit column (getcodex)
    int row = 0;           // row of digit 0 (getcodey)
    int digits = 0;        // digit columns of the layout (getcodenum)
    int rowsPerDigit = 10;
};

ExamNumberArea ExamNumberAreaOf(const Card& card);

struct QuestionCells {
    int column = 0;        // cell of option A (getpointx)
    int row = 0;           //                  (getpointy)
    int options = 0;       // getpointsize
    int direction = 0;     // getrord: 0 the options run down, anything else they run right
};

QuestionCells QuestionCellsOf(const Card& card, int question);

// One character per digit column read, left to right: the marked digit, or "X" where no cell of the
// column is darker than a share of 0.05 (the darkest wins, the smaller digit on a tie). With
// wantedDigits below the area's digit count only the rightmost wantedDigits columns are read; with
// wantedDigits <= 0 none. A cell outside the grid or the picture counts as unmarked. Each chosen digit
// is outlined in red on `outlines` when it is given.
std::string ReadExamNumber(const SheetGrid& grid, const ExamNumberArea& area, int wantedDigits,
                           cv::Mat* outlines);

// The letters of the filled options of `question` in option order, or "漏选" when none is filled: an
// option is filled when its dark share exceeds fillRatio. Every option's cell rectangle, code and
// filled flag go to markTable[code] with code = question * 10 + option (A = 1); filled options are
// outlined in red on `outlines` when it is given.
// A question outside 1..questionCount, with no or more than nine options, with a code beyond the
// table, or with a cell outside the grid's inner cells or the picture is not read: there is no
// result, the table and the outlines are left untouched, and the caller reports the question.
std::optional<std::string> ReadQuestionAnswer(const SheetGrid& grid, int question,
                                              const QuestionCells& cells, float fillRatio,
                                              cv::Mat* outlines,
                                              std::span<MarkPoint, kMarkTableSize> markTable);

// "A" .. "J" for option 0 .. 9, a single blank for anything else.
std::string OptionLetter(int option);

// True when the pixel at (x, y), which the caller keeps inside the sheet, is at most darkThreshold.
bool IsDarkPixel(const cv::Mat& sheet, int x, int y, int darkThreshold);
