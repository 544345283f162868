// Whether a found sheet is of the answer key's sheet type, judged by where its marks and print lie.
#include "SheetTypeFit.h"

#include "Card.h"
#include "CardCatalog.h"
#include "GridInk.h"
#include "GridReaders.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace qmk {
namespace {

// A sheet of another grid is refused when this many of its marks, and this share of them, do not sit
// in the middle of a bubble of the layout.
constexpr int kMisplacedMarksRefused = 3;
constexpr double kMisplacedShareRefused = 0.2;

enum class CellRole : unsigned char { Blank, Option, ExamDigit, QuestionNumber, NumberBox };

// What a layout prints in each cell of its grid, row by row.
class LayoutCells {
public:
    explicit LayoutCells(const Card& card) : m_columns(card.getxnum()), m_rows(card.getynum())
    {
        m_roles.assign(static_cast<std::size_t>(std::max(m_columns, 0)) * std::max(m_rows, 0), CellRole::Blank);
        for (int question = 1; question <= card.getmaxanswernum(); ++question) {
            const QuestionCells cells = QuestionCellsOf(card, question);
            const bool down = cells.direction == 0;
            for (int option = 0; option < cells.options; ++option)
                assign(cells.column + (down ? 0 : option), cells.row + (down ? option : 0), CellRole::Option);
            // The question's number stands before option A, as the sheet prints it.
            assign(cells.column - (down ? 0 : 1), cells.row - (down ? 1 : 0), CellRole::QuestionNumber);
        }
        const ExamNumberArea area = ExamNumberAreaOf(card);
        for (int digit = 0; digit < area.digits; ++digit) {
            for (int value = 0; value < area.rowsPerDigit; ++value)
                assign(area.column + digit, area.row + value, CellRole::ExamDigit);
            assign(area.column + digit, area.row - 1, CellRole::NumberBox);
        }
    }

    // Whether a mark between cells touches one of the handwriting boxes above the exam number.
    bool touchesNumberBox(HalfCellPoint point) const
    {
        for (int column = (point.x + 1) / 2; column <= (point.x + 2) / 2; ++column) {
            for (int row = (point.y + 1) / 2; row <= (point.y + 2) / 2; ++row) {
                if (column <= m_columns && row <= m_rows && role(column, row) == CellRole::NumberBox)
                    return true;
            }
        }
        return false;
    }
    bool operator==(const LayoutCells& other) const = default;
    std::size_t size() const { return m_roles.size(); }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    CellRole operator[](std::size_t index) const { return m_roles[index]; }

private:
    CellRole role(int column, int row) const
    {
        return m_roles[static_cast<std::size_t>((row - 1) * m_columns + column - 1)];
    }

    // A cell keeps the first role it is given: a layout's own options come before anything printed
    // around them.
    void assign(int column, int row, CellRole role)
    {
        if (column < 1 || row < 1 || column > m_columns || row > m_rows)
            return;
        CellRole& cell = m_roles[static_cast<std::size_t>((row - 1) * m_columns + column - 1)];
        if (cell == CellRole::Blank)
            cell = role;
    }

    int m_columns = 0;
    int m_rows = 0;
    std::vector<CellRole> m_roles;
};

bool HoldsBubble(CellRole role)
{
    return role == CellRole::Option || role == CellRole::ExamDigit;
}

bool MarksOffTheBubbles(const GridInk& ink, const LayoutCells& layout)
{
    int marks = 0;
    int misplaced = 0;
    for (std::size_t i = 0; i < ink.cells.size(); ++i) {
        if (!ink.cells[i].mark || layout[i] == CellRole::NumberBox)
            continue;
        ++marks;
        misplaced += !HoldsBubble(layout[i]);
    }
    for (const HalfCellPoint point : ink.marksBetweenCells) {
        if (layout.touchesNumberBox(point))
            continue;
        ++marks;
        ++misplaced;
    }
    return misplaced >= kMisplacedMarksRefused && misplaced >= kMisplacedShareRefused * marks;
}

// How strongly cells look like a printed number rather than a bubble: a number darkens the middle
// of its cell, a bubble's outline the arcs above and below a small letter.
struct NumberLikeness {
    double sum = 0.0;
    int cells = 0;

    void add(const CellInk& cell)
    {
        sum += cell.middle - cell.arcs;
        ++cells;
    }
    double mean() const { return sum / cells; }
};

// Whether `other`, a layout of the same grid, fits the sheet better than `layout`. They differ where
// one has a bubble and the other the question's number; the marks there decide, else the print.
bool FitsBetter(const LayoutCells& other, const LayoutCells& layout, const std::vector<CellInk>& ink)
{
    int marksOnOurBubbles = 0;
    int marksOnTheirBubbles = 0;
    NumberLikeness ourBubbles;
    NumberLikeness theirBubbles;
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const bool ours = layout[i] == CellRole::Option && other[i] == CellRole::QuestionNumber;
        const bool theirs = layout[i] == CellRole::QuestionNumber && other[i] == CellRole::Option;
        if ((!ours && !theirs) || !ink[i].measured)
            continue;
        if (ink[i].mark) {
            marksOnOurBubbles += ours;
            marksOnTheirBubbles += theirs;
        } else if (!ink[i].pencil) {
            (ours ? ourBubbles : theirBubbles).add(ink[i]);
        }
    }
    if (marksOnOurBubbles != marksOnTheirBubbles)
        return marksOnTheirBubbles > marksOnOurBubbles;
    // Where we have a bubble they print a number, and where they have one we print a number.
    return ourBubbles.cells > 0 && theirBubbles.cells > 0 && ourBubbles.mean() > theirBubbles.mean();
}

} // namespace

bool SheetFitsLayout(const cv::Mat& sheet, const Card& card)
{
    const LayoutCells layout(card);
    const GridInk ink = MeasureGridInk(sheet, layout.columns(), layout.rows());
    if (MarksOffTheBubbles(ink, layout))
        return false;
    for (const CardType& type : CardTypeTable()) {
        const std::unique_ptr<Card> candidate = CreateCard(type.className);
        if (candidate->getxnum() != card.getxnum() || candidate->getynum() != card.getynum())
            continue;
        const LayoutCells other(*candidate);
        if (other != layout && FitsBetter(other, layout, ink.cells))
            return false;
    }
    return true;
}

} // namespace qmk
