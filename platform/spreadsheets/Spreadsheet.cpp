// One worksheet in memory: values, merges, heights, widths and formats as the report writers set them.
#include "Spreadsheet.h"

#include <algorithm>
#include <stdexcept>

namespace qmk {

// Reads up to three capital letters as a base-26 column and then decimal digits as the row; for
// example, "B12" gives column 2 and row 12, which returns (11, 1). A missing letter, a missing
// row, a row starting with '0' (so "A0" fails), lowercase letters or anything trailing all give
// nothing.
std::optional<std::pair<int, int>> ParseCellReference(std::string_view a1)
{
    std::size_t i = 0;
    long column = 0;
    for (; i < a1.size() && a1[i] >= 'A' && a1[i] <= 'Z' && i < 3; ++i)
        column = column * 26 + (a1[i] - 'A' + 1);
    if (i == 0 || i == a1.size() || a1[i] == '0')
        return std::nullopt;
    long row = 0;
    // The loop stops once the row passes kMaxRows, so a long run of digits cannot overflow before
    // the check below rejects it.
    for (; i < a1.size() && a1[i] >= '0' && a1[i] <= '9' && row <= Spreadsheet::kMaxRows; ++i)
        row = row * 10 + (a1[i] - '0');
    if (i != a1.size() || row > Spreadsheet::kMaxRows || column > Spreadsheet::kMaxColumns)
        return std::nullopt;
    return std::pair{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

Spreadsheet::Range Spreadsheet::range(std::string_view first, std::string_view last)
{
    const auto a = ParseCellReference(first);
    const auto b = ParseCellReference(last);
    if (!a || !b)
        throw std::invalid_argument("no such cell: " + std::string(a ? last : first));
    // Taking the min and max of each coordinate lets the corners be named in either order.
    return Range(*this, {std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                         std::max(a->second, b->second)});
}

void Spreadsheet::write(int row, int column, const std::string& text)
{
    // Cells outside the sheet are dropped silently, for example when setItem reaches above row 0.
    if (row >= 0 && row < kMaxRows && column >= 0 && column < kMaxColumns)
        m_texts[{row, column}] = text;
}

std::string Spreadsheet::text(int row, int column) const
{
    const auto found = m_texts.find({row, column});
    return found == m_texts.end() ? std::string() : found->second;
}

CellFormat Spreadsheet::format(int row, int column) const
{
    CellFormat format;
    // Steps apply in the order they were recorded, and each one overrides only what it sets, so a
    // later setBold keeps an earlier alignment.
    for (const FormatStep& step : m_formatSteps) {
        if (!step.cells.contains(row, column))
            continue;
        format.bold = step.bold.value_or(format.bold);
        format.alignment = step.alignment.value_or(format.alignment);
    }
    return format;
}

std::optional<CellRange> Spreadsheet::mergeAt(int row, int column) const
{
    // Because merge() keeps merged areas apart, at most one merge can hold the cell.
    for (const CellRange& merged : m_merges)
        if (merged.contains(row, column))
            return merged;
    return std::nullopt;
}

double Spreadsheet::TextWidth(std::string_view utf8)
{
    double widest = 0;
    double width = 0;
    // Continuation bytes (0x80 to 0xBF) add nothing, so each character beyond ASCII counts once,
    // through its lead byte; "ab\né" has lines of width 2 and 2, which gives 3.
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0;
        } else if (c < 0x80) {
            width += 1;
        } else if (c >= 0xC0) { // the lead byte of a character beyond ASCII
            width += 2;
        }
    }
    return std::max(widest, width) + 1;
}

// Merging over part of an earlier merge takes that merge in whole, so merged areas never overlap.
void Spreadsheet::Range::merge()
{
    CellRange merged = m_cells;
    std::vector<CellRange>& merges = m_sheet->m_merges;
    for (auto other = merges.begin(); other != merges.end();) {
        const bool overlaps = other->firstRow <= merged.lastRow && merged.firstRow <= other->lastRow
                              && other->firstColumn <= merged.lastColumn && merged.firstColumn <= other->lastColumn;
        if (!overlaps) {
            ++other;
            continue;
        }
        merged = {std::min(merged.firstRow, other->firstRow), std::min(merged.firstColumn, other->firstColumn),
                  std::max(merged.lastRow, other->lastRow), std::max(merged.lastColumn, other->lastColumn)};
        merges.erase(other);
        // Erasing invalidates `other`, and the walk starts over; for example, with A1:B1 and D1:E1
        // already merged, merging B1:D1 takes in both and ends as A1:E1.
        other = merges.begin(); // the grown area may now reach merges passed before
    }
    // A single cell has nothing to merge with.
    if (merged.firstRow != merged.lastRow || merged.firstColumn != merged.lastColumn)
        merges.push_back(merged);
}

void Spreadsheet::Range::setRowHeight(double height)
{
    for (int row = m_cells.firstRow; row <= m_cells.lastRow; ++row)
        m_sheet->m_rowHeights[row] = height;
}

void Spreadsheet::Range::setHorizontalAlignment(HorizontalAlignment alignment)
{
    m_sheet->m_formatSteps.push_back({m_cells, std::nullopt, alignment});
}

void Spreadsheet::Range::setBold()
{
    m_sheet->m_formatSteps.push_back({m_cells, true, std::nullopt});
}

void Spreadsheet::Range::setValue(const std::string& text)
{
    for (int row = m_cells.firstRow; row <= m_cells.lastRow; ++row)
        for (int column = m_cells.firstColumn; column <= m_cells.lastColumn; ++column)
            m_sheet->write(row, column, text);
}

void Spreadsheet::Range::setItem(int rowIndex, int columnIndex, const std::string& text)
{
    // An index of 1 lands on the range's first row or column.
    m_sheet->write(m_cells.firstRow + rowIndex - 1, m_cells.firstColumn + columnIndex - 1, text);
}

void Spreadsheet::Range::autoFitColumns()
{
    for (int column = m_cells.firstColumn; column <= m_cells.lastColumn; ++column) {
        double widest = 0;
        // Every written cell of the sheet is scanned once for each column, and a merge's top-left
        // cell is skipped too.
        for (const auto& [cell, text] : m_sheet->m_texts)
            if (cell.second == column && !m_sheet->mergeAt(cell.first, cell.second))
                widest = std::max(widest, TextWidth(text));
        if (widest > 0)
            m_sheet->m_columnWidths[column] = widest;
        else
            m_sheet->m_columnWidths.erase(column);
    }
}

} // namespace qmk
