// Saving an in-memory worksheet through libxlsxwriter, which takes the file name first and a format per cell.
#include "SpreadsheetXlsx.h"

#include "ReplacementFile.h"
#include "Spreadsheet.h"

#include <xlsxwriter.h>

#include <map>
#include <tuple>

namespace qmk {
namespace {

// One format object per combination the sheet uses; the library keeps them until the workbook closes.
class FormatPool {
public:
    explicit FormatPool(lxw_workbook* book) : m_book(book) {}

    // Texts with a line break wrap, so that every line of the cell shows.
    lxw_format* formatFor(const CellFormat& format, const std::string& text)
    {
        const bool wrap = text.find('\n') != std::string::npos;
        if (format == CellFormat{} && !wrap)
            return nullptr;
        const auto key = std::tuple(format.bold, format.alignment, wrap);
        lxw_format*& pooled = m_formats[key];
        if (!pooled) {
            pooled = workbook_add_format(m_book);
            if (format.bold)
                format_set_bold(pooled);
            if (format.alignment == HorizontalAlignment::Left)
                format_set_align(pooled, LXW_ALIGN_LEFT);
            else if (format.alignment == HorizontalAlignment::Center)
                format_set_align(pooled, LXW_ALIGN_CENTER);
            if (wrap)
                format_set_text_wrap(pooled);
        }
        return pooled;
    }

private:
    lxw_workbook* m_book;
    std::map<std::tuple<bool, HorizontalAlignment, bool>, lxw_format*> m_formats;
};

// Heights and widths first, then each merged area with its top-left text and format, then every cell
// outside the merges.
bool WriteSheet(lxw_workbook* book, const Spreadsheet& sheet)
{
    lxw_worksheet* worksheet = workbook_add_worksheet(book, sheet.name().empty() ? nullptr : sheet.name().c_str());
    if (!worksheet)
        return false;
    FormatPool formats(book);
    bool written = true;
    for (const auto& [row, height] : sheet.rowHeights())
        written &= worksheet_set_row(worksheet, row, height, nullptr) == LXW_NO_ERROR;
    for (const auto& [column, width] : sheet.columnWidths())
        written &= worksheet_set_column(worksheet, column, column, width, nullptr) == LXW_NO_ERROR;
    for (const CellRange& merged : sheet.merges()) {
        const std::string text = sheet.text(merged.firstRow, merged.firstColumn);
        lxw_format* format = formats.formatFor(sheet.format(merged.firstRow, merged.firstColumn), text);
        written &= worksheet_merge_range(worksheet, merged.firstRow, merged.firstColumn, merged.lastRow,
                                         merged.lastColumn, text.c_str(), format) == LXW_NO_ERROR;
    }
    for (const auto& [cell, text] : sheet.texts()) {
        const auto [row, column] = cell;
        if (sheet.mergeAt(row, column))
            continue;
        written &= worksheet_write_string(worksheet, row, column, text.c_str(),
                                          formats.formatFor(sheet.format(row, column), text)) == LXW_NO_ERROR;
    }
    return written;
}

} // namespace

bool SaveAsXlsx(const Spreadsheet& sheet, const std::filesystem::path& target)
{
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    // The library writes the workbook by name into the file created here, which keeps its permissions.
    ReplacementFile file(temporary, target, NewFileAccess::Ordinary);
    lxw_workbook* book = file.isOpen() ? workbook_new(temporary.c_str()) : nullptr;
    if (!book)
        return false;
    const bool written = WriteSheet(book, sheet);
    // Closing writes the file and frees the workbook, also after a failed step.
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    return written && closed && file.replaceTarget();
}

} // namespace qmk
