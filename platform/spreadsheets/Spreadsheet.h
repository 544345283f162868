// One worksheet in memory, filled the way report writers address a spreadsheet: ranges named in A1 style.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qmk {

// Zero-based rows and columns; a range holds both corners.
struct CellRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool operator==(const CellRange&) const = default;
};

// "A1" to "XFD1048576" as zero-based (row, column); nothing for any other text.
std::optional<std::pair<int, int>> ParseCellReference(std::string_view a1);

enum class HorizontalAlignment { General, Left, Center };

struct CellFormat {
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::General;

    bool operator==(const CellFormat&) const = default;
};

// Every value is text, so exam numbers keep their leading zeros. Formats are recorded per range and
// collected by each cell they cover; a merge keeps the text of its top-left cell only. Nothing here
// touches a file: the workbook writer saves the sheet.
class Spreadsheet {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // A rectangle of the sheet, through which the writer sets values and formats.
    class Range {
    public:
        void merge();
        // In points.
        void setRowHeight(double height);
        void setHorizontalAlignment(HorizontalAlignment alignment);
        void setBold();
        // Every cell of the range takes the text.
        void setValue(const std::string& text);
        // The cell `rowIndex`, `columnIndex` counted from 1 at the range's first cell; indices of 0 or
        // less reach above or left of it. A cell outside the sheet is not written.
        void setItem(int rowIndex, int columnIndex, const std::string& text);
        // Each column of the range gets the width of its widest text written so far, merged cells left
        // out; a column with no such text goes back to the default width.
        void autoFitColumns();

        const CellRange& cells() const { return m_cells; }

    private:
        friend class Spreadsheet;
        Range(Spreadsheet& sheet, CellRange cells) : m_sheet(&sheet), m_cells(cells) {}

        Spreadsheet* m_sheet;
        CellRange m_cells;
    };

    void setName(std::string name) { m_name = std::move(name); }
    // The rectangle between two cells in A1 style, either corner first; a single cell is named twice.
    // Throws std::invalid_argument for a reference that names no cell.
    Range range(std::string_view first, std::string_view last);

    const std::string& name() const { return m_name; }
    // Written cells by (row, column), the cells hidden by a merge included.
    const std::map<std::pair<int, int>, std::string>& texts() const { return m_texts; }
    std::string text(int row, int column) const;
    CellFormat format(int row, int column) const;
    const std::vector<CellRange>& merges() const { return m_merges; }
    // The merge that holds the cell, if any.
    std::optional<CellRange> mergeAt(int row, int column) const;
    // Set heights in points, by row.
    const std::map<int, double>& rowHeights() const { return m_rowHeights; }
    // Auto-fitted widths in characters, by column.
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }

    // The width the auto-fit gives a text: one unit per ASCII character and two per other character
    // of its longest line, plus one.
    static double TextWidth(std::string_view utf8);

private:
    struct FormatStep {
        CellRange cells;
        std::optional<bool> bold;
        std::optional<HorizontalAlignment> alignment;
    };

    void write(int row, int column, const std::string& text);

    std::string m_name;
    std::map<std::pair<int, int>, std::string> m_texts;
    std::vector<FormatStep> m_formatSteps;
    std::vector<CellRange> m_merges;
    std::map<int, double> m_rowHeights;
    std::map<int, double> m_columnWidths;
};

} // namespace qmk
