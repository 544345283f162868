// Reads the cell texts of a workbook's first sheet, for imports that take a list from a spreadsheet.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace qmk {

// Cell texts keyed by (row, column): rows count from 1, columns from 0 (column A).
using SheetCells = std::map<std::pair<int, int>, std::string>;

// What one of the format readers got from a file: the cells, or why there are none.
struct FirstSheet {
    SheetCells cells;
    std::string error; // empty on success
};

// Opens an .xls (BIFF) or .xlsx (Office Open XML) workbook, telling the two apart by their content
// rather than by the file name, and keeps the texts of the first sheet's leading columns. Each cell
// reads as the spreadsheet program hands it out as text: strings verbatim (leading zeros and blanks
// kept), numbers in plain decimal (in an .xlsx with the leading zeros a format such as "0000" shows),
// dates as their serial numbers, formulas as their last result.
class SpreadsheetReader {
public:
    // Reads columns 0 .. columns-1 of the first sheet. On failure nothing is kept and error() says why.
    bool open(const std::filesystem::path& path, int columns);

    // "" for a cell that holds nothing or lies outside what was read.
    std::string text(int row, int column) const;
    const std::string& error() const { return m_error; }

private:
    SheetCells m_cells;
    std::string m_error;
};

// A number as text the way the spreadsheet program converts one: at most 15 significant digits,
// whole numbers without a fraction ("101", not "101.0"), the exponent form only for very large or
// small values ("1.23456789012346E+16").
std::string SpreadsheetNumberText(double value);

// The digits a number format pads whole numbers to: its "0" placeholders when its first section holds
// nothing but digit placeholders and "_x" spacing, as in "0000" or "000000_ "; 0 for any other format,
// which a student list has no use for and which is read in general form.
int ZeroPaddedWidth(std::string_view formatCode);
// The number as a cell whose format pads to `width` digits shows it when the number is whole, not
// negative and exact in a double ("0153" for 153 under "0000"), else SpreadsheetNumberText.
std::string PaddedNumberText(double value, int width);

// Error texts the readers give.
namespace spreadsheet_error {
inline constexpr const char* kCannotOpen = "无法打开该文件";
inline constexpr const char* kNotWorkbook = "该文件不是Excel工作簿（.xls或.xlsx格式）";
inline constexpr const char* kDamaged = "Excel工作簿已损坏或格式不受支持，无法读取";
inline constexpr const char* kProtected = "Excel工作簿设有密码保护，无法读取";
inline constexpr const char* kNoSheet = "Excel工作簿中没有工作表";
inline constexpr const char* kNoXlsReader = "找不到读取.xls工作簿的程序qmk-xls-reader，请重新安装本软件";
} // namespace spreadsheet_error

} // namespace qmk
