// Reads the cell texts of a workbook's first sheet, for imports that take a list from a spreadsheet.
#include "SpreadsheetReader.h"

#include "XlsChildReader.h"
#include "XlsxFirstSheet.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace qmk {
namespace {

enum class Format { Unreadable, Xls, Xlsx, Other };

// Compound documents (.xls) and zip archives (.xlsx) start with fixed signatures.
Format Sniff(const std::filesystem::path& path)
{
    constexpr std::array<unsigned char, 8> kCompound{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    constexpr std::array<unsigned char, 4> kZip{'P', 'K', 0x03, 0x04};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Format::Unreadable;
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == head.size() && std::equal(kCompound.begin(), kCompound.end(), head.begin()))
        return Format::Xls;
    if (got >= kZip.size() && std::equal(kZip.begin(), kZip.end(), head.begin()))
        return Format::Xlsx;
    return Format::Other;
}

} // namespace

bool SpreadsheetReader::open(const std::filesystem::path& path, int columns)
{
    m_cells.clear();
    m_error.clear();
    std::error_code error;
    // Only a regular file: a folder cannot be read and a pipe or device would block the window.
    if (!std::filesystem::is_regular_file(path, error)) {
        m_error = spreadsheet_error::kCannotOpen;
        return false;
    }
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
