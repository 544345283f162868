// The first sheet of a binary (BIFF) .xls workbook, read through FreeXL.
#include "XlsFirstSheet.h"

#include <freexl.h>

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace qmk {
namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

struct HandleCloser {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, HandleCloser>;

std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, value);
    if (error != std::errc() || end != text.data() + at + count)
        return std::nullopt;
    return value;
}

// FreeXL hands date cells out as "YYYY-MM-DD"; the workbook stores a day count, which is what the
// spreadsheet program gives. In the 1900 system day 1 is 1900-01-01 and the count includes the
// non-existent 1900-02-29, so days from March 1900 on are counted from 1899-12-30.
std::optional<double> DaySerial(std::string_view date, bool mode1904)
{
    const auto y = Digits(date, 0, 4), m = Digits(date, 5, 2), d = Digits(date, 8, 2);
    if (!y || !m || !d || date[4] != '-' || date[7] != '-')
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day day{year(*y), month(static_cast<unsigned>(*m)), std::chrono::day(static_cast<unsigned>(*d))};
    if (!day.ok())
        return std::nullopt;
    const sys_days days{day};
    if (mode1904)
        return static_cast<double>((days - sys_days{1904y / January / 1}).count());
    const auto fromEpoch = (days - sys_days{1899y / December / 30}).count();
    return static_cast<double>(days < sys_days{1900y / March / 1} ? fromEpoch - 1 : fromEpoch);
}

// "HH:MM:SS" as a fraction of a day.
std::optional<double> DayFraction(std::string_view time)
{
    const auto h = Digits(time, 0, 2), m = Digits(time, 3, 2), s = Digits(time, 6, 2);
    if (!h || !m || !s)
        return std::nullopt;
    return static_cast<double>(*h * 3600 + *m * 60 + *s) / kSecondsPerDay;
}

std::optional<double> DateTimeSerial(const FreeXL_CellValue& cell, bool mode1904)
{
    const std::string_view text = cell.value.text_value ? cell.value.text_value : "";
    switch (cell.type) {
    case FREEXL_CELL_DATE:
        return DaySerial(text, mode1904);
    case FREEXL_CELL_TIME:
        return DayFraction(text);
    case FREEXL_CELL_DATETIME: {
        const auto day = DaySerial(text.substr(0, 10), mode1904);
        const auto fraction = text.size() > 11 ? DayFraction(text.substr(11)) : std::optional<double>(0.0);
        if (!day || !fraction)
            return std::nullopt;
        return *day + *fraction;
    }
    default:
        return std::nullopt;
    }
}

std::string CellText(const FreeXL_CellValue& cell, bool mode1904)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SpreadsheetNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value ? cell.value.text_value : "";
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
    case FREEXL_CELL_DATETIME: {
        const auto serial = DateTimeSerial(cell, mode1904);
        if (serial)
            return SpreadsheetNumberText(*serial);
        return cell.value.text_value ? cell.value.text_value : "";
    }
    default:
        return "";
    }
}

} // namespace

FirstSheet ReadXlsFirstSheet(const std::filesystem::path& path, int columns)
{
    namespace err = spreadsheet_error;
    FirstSheet sheet;
    const void* raw = nullptr;
    const int opened = freexl_open(path.c_str(), &raw);
    XlsHandle handle(raw);
    if (opened != FREEXL_OK) {
        sheet.error = opened == FREEXL_FILE_NOT_FOUND ? err::kCannotOpen : err::kDamaged;
        return sheet;
    }
    unsigned int password = 0, dateMode = 0, sheetCount = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        sheet.error = err::kProtected;
        return sheet;
    }
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0) {
        sheet.error = err::kNoSheet;
        return sheet;
    }
    freexl_get_info(raw, FREEXL_BIFF_DATEMODE, &dateMode);
    unsigned int rows = 0;
    unsigned short sheetColumns = 0;
    if (freexl_select_active_worksheet(raw, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(raw, &rows, &sheetColumns) != FREEXL_OK) {
        sheet.error = err::kDamaged;
        return sheet;
    }
    const bool mode1904 = dateMode == FREEXL_BIFF_DATEMODE_1904;
    const int readColumns = std::min<int>(columns, sheetColumns);
    for (unsigned int row = 0; row < rows; ++row) {
        for (int column = 0; column < readColumns; ++column) {
            FreeXL_CellValue cell{};
            if (freexl_get_cell_value(raw, row, static_cast<unsigned short>(column), &cell) != FREEXL_OK)
                continue;
            std::string text = CellText(cell, mode1904);
            if (!text.empty())
                sheet.cells[{static_cast<int>(row) + 1, column}] = std::move(text);
        }
    }
    return sheet;
}

} // namespace qmk
