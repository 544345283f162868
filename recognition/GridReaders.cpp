// Reads exam-number digits and answer bubbles cell by cell from the share of dark pixels in each cell.
#include "GridReaders.h"

#include "Card.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace {

// A digit cell counts as marked above this share, compared in double precision.
constexpr double kDigitMarkShare = 0.05;
// OpenCV colours are in BGR order, so the outlines are drawn in red.
const cv::Scalar kOutlineColour(0, 0, 255);
constexpr const char* kNothingFilled = "漏选";
constexpr int kMaxOptions = 9;  // the option number must fit the last decimal digit of a mark code
constexpr double kMaxBlockInCells = 4.0;
// cv::adaptiveThreshold needs an odd block above 1, so 3 is the smallest block
// ReadingThresholdBlock returns.
constexpr int kMinBlock = 3;

// Sampled pixels of one cell, both ends included.
struct CellBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The products are formed in double from the single-precision cell size, then truncated.
CellBox CellBoxOf(const SheetGrid& grid, int column, int row)
{
    // The float cell sizes are widened before the multiply, then truncated. With w = 12.5 and
    // column 3 this gives x1 = 25 and x2 = 37, so the inclusive box is 13 pixels wide.
    const double w = grid.cellWidth;
    const double h = grid.cellHeight;
    return {static_cast<int>((column - 1) * w), static_cast<int>((row - 1) * h),
            static_cast<int>(column * w), static_cast<int>(row * h)};
}

// This is the denominator of every dark share. It is floor(w*h), not the box's pixel count, so a
// box one pixel wider or taller than the cell can give a share a little above 1.
int NominalCellArea(const SheetGrid& grid)
{
    return static_cast<int>(static_cast<double>(grid.cellWidth) * grid.cellHeight);
}

bool IsReadable(const SheetGrid& grid)
{
    // Requiring an area of at least 1 keeps DarkShare from dividing by zero.
    return !grid.sheet.empty() && grid.sheet.type() == CV_8UC1 && NominalCellArea(grid) >= 1;
}

// The first and last grid row and column reach to (or past) the picture's edge, so only the inner
// cells are ever sampled; the pixel check guards against a grid that does not fit its picture.
bool IsInnerCell(const SheetGrid& grid, int column, int row)
{
    // Columns 1 to columns-1 and rows 1 to rows-1 pass this test. A box whose far end reaches the
    // sheet's width or height is refused below: with a sheet 100 wide and 8 columns, column 8 ends
    // at x2 = 100.
    if (column < 1 || column > grid.columns - 1 || row < 1 || row > grid.rows - 1)
        return false;
    const CellBox box = CellBoxOf(grid, column, row);
    return box.x1 >= 0 && box.y1 >= 0 && box.x2 < grid.sheet.cols && box.y2 < grid.sheet.rows;
}

float DarkShare(const SheetGrid& grid, const CellBox& box)
{
    int dark = 0;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x)
            if (IsDarkPixel(grid.sheet, x, y, grid.darkThreshold))
                ++dark;
    return static_cast<float>(static_cast<double>(dark) / NominalCellArea(grid));
}

void Outline(cv::Mat* outlines, cv::Point topLeft, cv::Point bottomRight)
{
    // With no image, or an empty one, nothing is drawn, so the readers can always call this.
    if (outlines != nullptr && !outlines->empty())
        cv::rectangle(*outlines, topLeft, bottomRight, kOutlineColour, 1, cv::LINE_8);
}

cv::Point OptionCell(const QuestionCells& cells, int option)
{
    // With direction 0, option k lies k rows below option A. With any other direction it lies k
    // columns to the right.
    return cells.direction == 0 ? cv::Point(cells.column, cells.row + option)
                                : cv::Point(cells.column + option, cells.row);
}

bool CanReadQuestion(const SheetGrid& grid, int question, const QuestionCells& cells)
{
    if (!IsReadable(grid) || question < 1 || question > grid.questionCount)
        return false;
    if (cells.options < 1 || cells.options > kMaxOptions)
        return false;
    // The product is taken in long long so that a huge question number cannot overflow. The
    // highest code must index the table: question 5 with 4 options uses codes 51 to 54.
    if (static_cast<long long>(question) * 10 + cells.options >= kMarkTableSize)
        return false;
    // Every cell is checked before anything is written, so a refused question leaves markTable and
    // the outlines unchanged.
    for (int k = 0; k < cells.options; ++k) {
        const cv::Point cell = OptionCell(cells, k);
        if (!IsInnerCell(grid, cell.x, cell.y))
            return false;
    }
    return true;
}

} // namespace

int ReadingThresholdBlock(int windowBlock, cv::Size sheet, const Card& card)
{
    // Without a grid there is no cell size to bound, so the window's block is kept.
    if (card.getxnum() <= 0 || card.getynum() <= 0)
        return windowBlock;
    const double cell = std::min(static_cast<double>(sheet.width) / card.getxnum(),
                                 static_cast<double>(sheet.height) / card.getynum());
    // This is the widest odd block within four of the smaller cell sides: a cell of 12.5 gives
    // 2*25+1 = 51.
    const int widest = 2 * static_cast<int>(kMaxBlockInCells * cell / 2) + 1;
    return std::max(kMinBlock, std::min(windowBlock, widest));
}

cv::Mat ThresholdSheetForReading(const cv::Mat& sheet, const Card& card, int windowBlock, int offset)
{
    cv::Mat thresholded;
    // A pixel above its neighbourhood mean minus offset becomes 255, any other pixel 0.
    cv::adaptiveThreshold(sheet, thresholded, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                          ReadingThresholdBlock(windowBlock, sheet.size(), card), offset);
    return thresholded;
}

SheetGrid MakeSheetGrid(const cv::Mat& thresholdedSheet, int darkThreshold, const Card& card)
{
    SheetGrid grid;
    grid.sheet = thresholdedSheet;
    grid.darkThreshold = darkThreshold;
    grid.columns = card.getxnum();
    grid.rows = card.getynum();
    grid.questionCount = card.getmaxanswernum();
    // Without columns or rows the cell size stays 0, so IsReadable rejects the grid.
    if (grid.columns > 0 && grid.rows > 0) {
        grid.cellWidth = static_cast<float>(thresholdedSheet.cols) / static_cast<float>(grid.columns);
        grid.cellHeight = static_cast<float>(thresholdedSheet.rows) / static_cast<float>(grid.rows);
    }
    return grid;
}

ExamNumberArea ExamNumberAreaOf(const Card& card)
{
    // There is one row for each digit 0 to 9, starting at the digit-0 row.
    return {card.getcodex(), card.getcodey(), card.getcodenum(), 10};
}

QuestionCells QuestionCellsOf(const Card& card, int question)
{
    return {card.getpointx(question), card.getpointy(question), card.getpointsize(question),
            card.getrord(question)};
}

std::string ReadExamNumber(const SheetGrid& grid, const ExamNumberArea& area, int wantedDigits,
                           cv::Mat* outlines)
{
    std::string number;
    if (wantedDigits <= 0)
        return number;
    const bool readable = IsReadable(grid);
    // With 8 digit columns and wantedDigits 6, reading starts two columns in. With wantedDigits at
    // or above 8 it starts at the first column.
    const int firstColumn = area.column + (wantedDigits >= area.digits ? 0 : area.digits - wantedDigits);
    for (int column = firstColumn; column < area.column + area.digits; ++column) {
        float best = 0.0f;
        int digit = -1;
        // On an unreadable grid the loop never runs, so every column yields 'X'.
        for (int d = 0; readable && d < area.rowsPerDigit; ++d) {
            if (!IsInnerCell(grid, column, area.row + d))
                continue;
            const float share = DarkShare(grid, CellBoxOf(grid, column, area.row + d));
            // The strict comparison keeps the earlier, smaller digit when two cells have equal
            // shares.
            if (share > kDigitMarkShare && share > best) {
                best = share;
                digit = d;
            }
        }
        if (digit < 0) {
            number += 'X';
            continue;
        }
        number += std::to_string(digit);
        const CellBox box = CellBoxOf(grid, column, area.row + digit);
        // The outline's top-left comes from x2 minus the truncated cell width: with x2 = 37 and w
        // = 12.5 that is 25.
        Outline(outlines,
                {box.x2 - static_cast<int>(grid.cellWidth), box.y2 - static_cast<int>(grid.cellHeight)},
                {box.x2, box.y2});
    }
    return number;
}

std::optional<std::string> ReadQuestionAnswer(const SheetGrid& grid, int question,
                                              const QuestionCells& cells, float fillRatio,
                                              cv::Mat* outlines,
                                              std::span<MarkPoint, kMarkTableSize> markTable)
{
    if (!CanReadQuestion(grid, question, cells))
        return std::nullopt;
    std::string letters;
    for (int k = 0; k < cells.options; ++k) {
        const cv::Point cell = OptionCell(cells, k);
        const CellBox box = CellBoxOf(grid, cell.x, cell.y);
        // Option A is 1, so question 5 option C gets code 53.
        const int code = question * 10 + k + 1;
        MarkPoint& mark = markTable[code];
        mark.nCode = code;
        mark.x1 = box.x1;
        mark.y1 = box.y1;
        mark.x2 = box.x2;
        mark.y2 = box.y2;
        // A share equal to fillRatio does not count as filled. The entry is written whether the
        // option is filled or not.
        mark.bFilled = DarkShare(grid, box) > fillRatio;
        if (!mark.bFilled)
            continue;
        letters += OptionLetter(k);
        Outline(outlines,
                {static_cast<int>(box.x2 - static_cast<double>(grid.cellWidth)),
                 static_cast<int>(box.y2 - static_cast<double>(grid.cellHeight))},
                {box.x2, box.y2});
    }
    return letters.empty() ? std::string(kNothingFilled) : letters;
}

std::string OptionLetter(int option)
{
    // Only options 0 to 9 map to letters, from 'A' to 'J'.
    if (option < 0 || option > 9)
        return " ";
    return std::string(1, static_cast<char>('A' + option));
}

bool IsDarkPixel(const cv::Mat& sheet, int x, int y, int darkThreshold)
{
    // There is no bounds check here; IsInnerCell has already kept every sampled box inside the
    // sheet.
    return sheet.ptr<uchar>(y)[x] <= darkThreshold;
}
