// Reads the cell texts of a workbook's first sheet, for imports that take a list from a spreadsheet.
#include "SpreadsheetReader.h"

#include "RegularFile.h"
#include "XlsChildReader.h"
#include "XlsxFirstSheet.h"

#include <optional>
#include <string>
#include <string_view>

namespace qmk {
namespace {

enum class Format { Unreadable, Xls, Xlsx, Other };

// Compound documents (.xls) and zip archives (.xlsx) start with fixed signatures. Only a regular file
// is read, opened without waiting: a folder cannot be read and a pipe or device would block the window.
Format Sniff(const std::filesystem::path& path)
{
    constexpr std::string_view kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    constexpr std::string_view kZip("PK\x03\x04", 4);
    RegularFile file(path);
    const std::optional<std::string> head = file.read(kCompound.size());
    if (!head)
        return Format::Unreadable;
    if (head->starts_with(kCompound))
        return Format::Xls;
    if (head->starts_with(kZip))
        return Format::Xlsx;
    return Format::Other;
}

} // namespace

bool SpreadsheetReader::open(const std::filesystem::path& path, int columns)
{
    m_cells.clear();
    m_error.clear();
    FirstSheet sheet;
    switch (Sniff(path)) {
    case Format::Unreadable:
        sheet.error = spreadsheet_error::kCannotOpen;
        break;
    case Format::Other:
        sheet.error = spreadsheet_error::kNotWorkbook;
        break;
    case Format::Xls:
        sheet = ReadXlsInChild(XlsReaderPath(), path, columns);
        break;
    case Format::Xlsx:
        sheet = ReadXlsxFirstSheet(path, columns);
        break;
    }
    if (!sheet.error.empty()) {
        m_error = std::move(sheet.error);
        return false;
    }
    m_cells = std::move(sheet.cells);
    return true;
}

std::string SpreadsheetReader::text(int row, int column) const
{
    const auto cell = m_cells.find({row, column});
    return cell == m_cells.end() ? std::string() : cell->second;
}

} // namespace qmk
