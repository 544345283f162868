// Workbooks for the student import tests: the committed .xls and .xlsx files written on the spot; and
// text as a spreadsheet saves it in UTF-16.
#pragma once

#include <xlsxwriter.h>

#include <QString>

#include <bit>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace fixtures {

// The committed binary workbook (written by data/MakeSpreadsheetStudents.py); same first sheet as
// WriteStudentsXlsx.
inline std::filesystem::path StudentsXls() { return std::filesystem::path(QMK_SETUP_TEST_DATA) / "SpreadsheetStudents.xls"; }
// A committed class list led by 序号, its class in column E: 序号, 学号, 姓名, 性别, 班级; then
// 1, 20240301, 王芳, 女, 3 and 2, "20240302", 李明, 男, "03".
inline std::filesystem::path NumberedStudentsXls()
{
    return std::filesystem::path(QMK_SETUP_TEST_DATA) / "SpreadsheetNumberedStudents.xls";
}

// Rosters LibreOffice Calc saved, as .xlsx and .xls (written by data/MakeCalcStudents.py):
// CalcTypedStudents: 考号, 姓名, 行政班, 备注, exam numbers typed as numbers (469, 1203, 31), classes 高二(3)班,
// 高二(3)班, 高二(4)班, an empty text cell in every 备注; CalcZeroFormatStudents: 学号, 姓名, exam numbers 1 and
// 102 shown through a 0000 format, no class column.
inline std::filesystem::path CalcStudents(const std::string& name) { return std::filesystem::path(QMK_SETUP_TEST_DATA) / name; }

struct Formula {
    const char* text;
    double cachedValue;
};
struct DateNumber {
    double serial;
};
struct FormattedNumber {
    double value;
    const char* format;
};
using Cell = std::variant<std::monostate, std::string, double, Formula, DateNumber, FormattedNumber>;
using Rows = std::vector<std::vector<Cell>>;

// Writes the rows on the first sheet and one cell on a second sheet. Shared strings by default;
// inline strings with constantMemory, as the streaming writers of some programs produce them.
inline void WriteXlsx(const std::filesystem::path& path, const Rows& rows, bool constantMemory = false)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? 1 : 0;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "学生");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(c);
            const Cell& cell = rows[r][c];
            if (const auto* text = std::get_if<std::string>(&cell))
                worksheet_write_string(sheet, row, column, text->c_str(), nullptr);
            else if (const auto* number = std::get_if<double>(&cell))
                worksheet_write_number(sheet, row, column, *number, nullptr);
            else if (const auto* formula = std::get_if<Formula>(&cell))
                worksheet_write_formula_num(sheet, row, column, formula->text, nullptr, formula->cachedValue);
            else if (const auto* serial = std::get_if<DateNumber>(&cell))
                worksheet_write_number(sheet, row, column, serial->serial, date);
            else if (const auto* formatted = std::get_if<FormattedNumber>(&cell)) {
                lxw_format* format = workbook_add_format(book);
                format_set_num_format(format, formatted->format);
                worksheet_write_number(sheet, row, column, formatted->value, format);
            }
        }
    }
    worksheet_write_string(workbook_add_worksheet(book, "其他"), 0, 0, "别的表", nullptr);
    workbook_close(book);
}

// The first sheet of the committed .xls, as an .xlsx.
inline Rows StudentRows()
{
    using S = std::string;
    return {
        {S("考号"), S("姓名"), S("班级")},
        {S("0101"), S("张三"), 1.0},
        {102.0, S("李,四"), 2.0},
        {20230101001.0, S("王\n五"), S("03")},
        {2.5, S(" 赵六 "), DateNumber{45000}},
        {S("0606"), S("钱七"), Formula{"=100+4", 104}},
        {std::monostate{}, S("孙八"), 5.0},
        {S("0808"), S("周九"), 6.0},
    };
}

// UTF-8 text as UTF-16 with its byte-order mark, as a spreadsheet saves "Unicode text".
inline std::string Utf16WithBom(const std::string& utf8, std::endian order)
{
    std::string bytes;
    for (const QChar unit : QStringLiteral("\uFEFF") + QString::fromStdString(utf8)) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        bytes += order == std::endian::big ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

} // namespace fixtures
