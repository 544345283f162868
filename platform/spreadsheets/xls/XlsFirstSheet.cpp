// The first sheet of a binary (BIFF) .xls workbook.
#include "XlsFirstSheet.h"

#include "ByteCursor.h"
#include "CompoundFile.h"
#include "XlsWorkbookGlobals.h"

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace qmk {
namespace {

// Far above any class list; a larger file is no roster workbook.
constexpr std::uintmax_t kMaxWorkbookBytes = 64u << 20;

// A formula's last result is a number unless its last two bytes are FFFF; its first byte then says what.
constexpr std::uint16_t kNotANumber = 0xFFFF;
enum FormulaResult : std::uint8_t { kResultString = 0, kResultBool = 1, kResultError = 2 };

constexpr std::array<std::pair<std::uint8_t, const char*>, 7> kErrorTexts{
    {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"}, {0x1D, "#NAME?"}, {0x24, "#NUM!"},
     {0x2A, "#N/A"}}};

std::string ErrorText(std::uint8_t code)
{
    for (const auto& [known, text] : kErrorTexts) {
        if (known == code)
            return text;
    }
    return "#N/A";
}

std::string BoolOrErrorText(std::uint8_t value, bool error) { return error ? ErrorText(value) : value ? "TRUE" : "FALSE"; }

// An RK value: 30 bits of an integer or the high bits of a double, divided by 100 when its lowest bit says so.
double RkNumber(std::uint32_t rk)
{
    const double value = rk & 2 ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                                : std::bit_cast<double>(std::uint64_t{rk & 0xFFFFFFFC} << 32);
    return rk & 1 ? value / 100 : value;
}

// The cells of a worksheet's records, columns 0 .. columns-1 kept.
class SheetReader {
public:
    SheetReader(const XlsWorkbookGlobals& globals, int columns) : m_globals(globals), m_columns(columns) {}

    // The cells of the records from the sheet's first on; nothing where one is damaged.
    std::optional<SheetCells> read(std::string_view stream);

private:
    // False where the cell record is too short for what it says.
    bool cell(const BiffRecord& record, BiffRecords& records);
    void put(std::uint16_t row, std::uint16_t column, std::string text);
    std::string number(double value, std::uint16_t format) const;

    const XlsWorkbookGlobals& m_globals;
    int m_columns;
    SheetCells m_cells;
};

std::optional<SheetCells> SheetReader::read(std::string_view stream)
{
    BiffRecords records(stream, m_globals.firstSheet);
    const std::optional<BiffRecord> bof = records.next();
    if (!bof || bof->type != biff::kBof)
        return std::nullopt;
    while (const std::optional<BiffRecord> record = records.next()) {
        if (record->type == biff::kEof)
            return std::move(m_cells);
        if (!cell(*record, records))
            return std::nullopt;
    }
    // A sheet that ends with its stream, without its end record, is damaged.
    return std::nullopt;
}

bool SheetReader::cell(const BiffRecord& record, BiffRecords& records)
{
    ByteCursor body(record.body);
    const auto position = [&]() -> std::optional<std::array<std::uint16_t, 3>> {
        const auto row = body.read<std::uint16_t>(), column = body.read<std::uint16_t>(), format = body.read<std::uint16_t>();
        if (!format)
            return std::nullopt;
        return std::array{*row, *column, *format};
    };
    switch (record.type) {
    case biff::kSharedStringCell: {
        const auto at = position();
        const std::optional<std::uint32_t> index = body.read<std::uint32_t>();
        if (!index || *index >= m_globals.strings.size())
            return false;
        put((*at)[0], (*at)[1], m_globals.strings[*index]);
        return true;
    }
    case biff::kStringCell:
    case biff::kRichStringCell: {
        const auto at = position();
        std::optional<std::string> text = at ? m_globals.text.read(body) : std::nullopt;
        if (!text)
            return false;
        put((*at)[0], (*at)[1], std::move(*text));
        return true;
    }
    case biff::kNumberCell:
    case biff::kRkCell: {
        const auto at = position();
        std::optional<double> value;
        if (record.type == biff::kNumberCell) {
            if (const std::optional<std::uint64_t> bits = body.read<std::uint64_t>())
                value = std::bit_cast<double>(*bits);
        } else if (const std::optional<std::uint32_t> rk = body.read<std::uint32_t>()) {
            value = RkNumber(*rk);
        }
        if (!value)
            return false;
        put((*at)[0], (*at)[1], number(*value, (*at)[2]));
        return true;
    }
    case biff::kRkCells: {
        // A row's run of RK cells: the first column, a format and value per cell, the last column.
        const auto row = body.read<std::uint16_t>(), first = body.read<std::uint16_t>();
        if (!first || body.left() < 2)
            return false;
        for (std::uint16_t column = *first; body.left() > 2; ++column) {
            const auto format = body.read<std::uint16_t>();
            const auto rk = body.read<std::uint32_t>();
            if (!rk)
                return false;
            put(*row, column, number(RkNumber(*rk), *format));
        }
        return true;
    }
    case biff::kFormulaCell: {
        const auto at = position();
        const std::optional<std::string_view> result = body.take(8);
        if (!result)
            return false;
        ByteCursor kind(*result);
        const auto type = kind.read<std::uint8_t>();
        kind.take(1);
        const auto value = kind.read<std::uint8_t>();
        kind.take(3);
        if (kind.read<std::uint16_t>() != kNotANumber) {
            put((*at)[0], (*at)[1], number(std::bit_cast<double>(*ByteCursor(*result).read<std::uint64_t>()), (*at)[2]));
        } else if (*type == kResultString) {
            // The text a formula gave follows it in a record of its own.
            const std::optional<BiffRecord> string = records.nextOf(biff::kFormulaString);
            ByteCursor text(string ? string->body : std::string_view());
            std::optional<std::string> cached = string ? m_globals.text.read(text) : std::nullopt;
            if (!cached)
                return false;
            put((*at)[0], (*at)[1], std::move(*cached));
        } else if (*type == kResultBool || *type == kResultError) {
            put((*at)[0], (*at)[1], BoolOrErrorText(*value, *type == kResultError));
        }
        return true;
    }
    case biff::kBoolOrErrorCell: {
        const auto at = position();
        const auto value = body.read<std::uint8_t>(), error = body.read<std::uint8_t>();
        if (!error)
            return false;
        put((*at)[0], (*at)[1], BoolOrErrorText(*value, *error != 0));
        return true;
    }
    default:
        return true;
    }
}

void SheetReader::put(std::uint16_t row, std::uint16_t column, std::string text)
{
    if (column < m_columns && !text.empty())
        m_cells[{row + 1, column}] = std::move(text);
}

std::string SheetReader::number(double value, std::uint16_t format) const
{
    const std::vector<int>& widths = m_globals.paddedWidths;
    return PaddedNumberText(value, format < widths.size() ? widths[format] : 0);
}

// The file's bytes, or nothing when it cannot be read or is larger than a workbook of a class list.
std::optional<std::string> WorkbookBytes(const std::filesystem::path& path, std::string& error)
{
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(path, failed);
    std::ifstream in(path, std::ios::binary);
    if (failed || !in) {
        error = spreadsheet_error::kCannotOpen;
        return std::nullopt;
    }
    if (size > kMaxWorkbookBytes) {
        error = spreadsheet_error::kDamaged;
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace

FirstSheet ReadXlsFirstSheet(const std::filesystem::path& path, int columns)
{
    FirstSheet sheet;
    const std::optional<std::string> file = WorkbookBytes(path, sheet.error);
    if (!file)
        return sheet;
    // Excel 97 and later write the stream "Workbook", Excel 5 and 95 "Book".
    const std::optional<std::string> stream = CompoundStream(*file, {u"Workbook", u"Book"});
    if (!stream) {
        sheet.error = spreadsheet_error::kDamaged;
        return sheet;
    }
    const XlsWorkbookGlobals globals = ReadXlsWorkbookGlobals(*stream);
    if (!globals.error.empty()) {
        sheet.error = globals.error;
        return sheet;
    }
    std::optional<SheetCells> cells = SheetReader(globals, columns).read(*stream);
    if (!cells)
        sheet.error = spreadsheet_error::kDamaged;
    else
        sheet.cells = std::move(*cells);
    return sheet;
}

} // namespace qmk
