// What the grading step reads off a rectified sheet before it touches any window state.
#include "SheetReading.h"

#include "AnswerScoring.h"
#include "GridReaders.h"

#include <opencv2/imgproc.hpp>

namespace {

// cv::Scalar colours are in BGR order here. (0, 0, 255) is red and is used for the written exam
// number; (0, 255, 0) is green and is used to outline blank labels.
const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kGreen(0, 255, 0);
const cv::Point kCodeTextOrigin(20, 20);
constexpr double kCodeTextScale = 0.5;
// This replaces whatever number was read when ignoreCode is set. It is also the text written on
// both pictures.
constexpr const char* kIgnoredCode = "XXXX";

// The cell left of option A (options running right) or above it (options running down) holds the
// question's number; a blank question gets it outlined so the teacher sees which one was left out.
void OutlineLabelCell(cv::Mat& picture, const QuestionCells& cells, const SheetGrid& grid)
{
    const double w = grid.cellWidth;
    const double h = grid.cellHeight;
    const double x = cells.column;
    const double y = cells.row;
    // A direction of 0 means the options run down; any other value means they run right.
    const bool runsRight = cells.direction != 0;
    // Take column 3, row 2, with 10×20 cells. Running right, the outline spans x 10–20 and y
    // 20–40, one cell left of option A at x 20–30. Running down, it spans x 20–30 and y 0–20, one
    // cell above option A at y 20–40.
    const cv::Point topLeft = runsRight ? cv::Point(static_cast<int>((x - 2) * w), static_cast<int>((y - 1) * h))
                                        : cv::Point(static_cast<int>((x - 1) * w), static_cast<int>((y - 2) * h));
    const cv::Point bottomRight = runsRight ? cv::Point(static_cast<int>((x - 1) * w), static_cast<int>(y * h))
                                            : cv::Point(static_cast<int>(x * w), static_cast<int>((y - 1) * h));
    cv::rectangle(picture, topLeft, bottomRight, kGreen, 1, cv::LINE_8);
}

} // namespace

SheetReading ReadSheet(const cv::Mat& sheet, const Card& card, const SheetReadingSetup& setup)
{
    SheetReading reading;
    // The colour copy comes from the plain sheet only when the plain sheet is shown. With
    // binaryPicture it is made from the thresholded sheet below instead.
    if (!setup.binaryPicture)
        cv::cvtColor(sheet, reading.numberPicture, cv::COLOR_GRAY2BGR);
    const cv::Mat thresholded = ThresholdSheetForReading(sheet, card, setup.thresholdBlock, setup.thresholdOffset);
    if (setup.binaryPicture)
        cv::cvtColor(thresholded, reading.numberPicture, cv::COLOR_GRAY2BGR);

    const SheetGrid grid = MakeSheetGrid(thresholded, setup.darkThreshold, card);
    // ReadExamNumber draws onto numberPicture through the pointer it is given.
    reading.code = ReadExamNumber(grid, ExamNumberAreaOf(card), setup.codeDigits, &reading.numberPicture);
    if (setup.ignoreCode)
        reading.code = kIgnoredCode;
    // The number is written before the clone is taken, so both pictures carry it.
    cv::putText(reading.numberPicture, reading.code, kCodeTextOrigin, cv::FONT_HERSHEY_SIMPLEX | cv::FONT_ITALIC,
                kCodeTextScale, kRed, 1, cv::LINE_8);

    // Answer marks go onto the clone only, so numberPicture keeps just the number.
    reading.markedPicture = reading.numberPicture.clone();
    reading.answers.reserve(setup.questions.size());
    for (const int question : setup.questions) {
        const QuestionCells cells = QuestionCellsOf(card, question);
        std::optional<std::string> letters =
            ReadQuestionAnswer(grid, question, cells, setup.fillRatio, &reading.markedPicture, reading.marks);
        // Only a question read as nothing filled gets its label outlined. A question missing from
        // the card (no value) gets no outline.
        if (letters && *letters == kNothingFilled && setup.outlineBlanks)
            OutlineLabelCell(reading.markedPicture, cells, grid);
        // Every setup question adds exactly one entry, in order and including the empty ones, so
        // answers[slot - 1] always belongs to key slot `slot`.
        reading.answers.push_back(std::move(letters));
    }
    return reading;
}
