// The cells of an .xls workbook's first sheet as the reading helper writes them back to the program.
#include "XlsCellStream.h"

#include "ByteCursor.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace qmk {
namespace {

// Every stream begins with these four bytes, and DecodeCellStream reads any other start as a
// damaged workbook before it parses a single record.
constexpr std::string_view kMark = "QXC1";
// One tag byte starts each record: a cell, the end, or an error with its code. Any other tag byte
// makes the whole stream damaged.
constexpr char kCell = 'C';
constexpr char kEnd = 'D';
constexpr char kError = 'E';
// Rows of the binary format stop at 65536; longer texts than this are no roster cell.
constexpr std::uint32_t kMaxRow = 1u << 16;
// A cell's declared length is checked against this before its text is taken, so one record copies
// at most 65536 bytes into the sheet.
constexpr std::uint32_t kMaxText = 1u << 16;

// The errors cross as codes, so the program shows only texts of its own.
constexpr const char* kErrors[] = {spreadsheet_error::kCannotOpen, spreadsheet_error::kDamaged,
                                   spreadsheet_error::kProtected, spreadsheet_error::kNoSheet};
// Error codes are indexes into kErrors, so 0 to 3 here. Decoding refuses any code at or above this
// count.
constexpr std::uint32_t kErrorCount = sizeof kErrors / sizeof kErrors[0];

// Writes the least significant byte first: 0x00010203 appends the bytes 03 02 01 00.
void Append32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

FirstSheet Damaged()
{
    return {{}, spreadsheet_error::kDamaged};
}

} // namespace

std::string EncodeCellStream(const FirstSheet& sheet)
{
    std::string out(kMark);
    if (!sheet.error.empty()) {
        // Texts are compared by content, not by pointer. An error text that is not in the table is
        // sent as code 1, so it arrives as kDamaged.
        const auto* known = std::find_if(std::begin(kErrors), std::end(kErrors),
                                         [&](const char* text) { return sheet.error == text; });
        out.push_back(kError);
        Append32(out, static_cast<std::uint32_t>(known == std::end(kErrors) ? 1 : known - std::begin(kErrors)));
        return out;
    }
    for (const auto& [position, text] : sheet.cells) {
        out.push_back(kCell);
        Append32(out, static_cast<std::uint32_t>(position.first));
        Append32(out, static_cast<std::uint32_t>(position.second));
        Append32(out, static_cast<std::uint32_t>(text.size()));
        out += text;
    }
    // A cell stream must close with this tag. Output cut short by a crashed helper therefore reads
    // as damaged even when every cell record before the cut was whole.
    out.push_back(kEnd);
    return out;
}

FirstSheet DecodeCellStream(std::string_view stream, int columns)
{
    ByteCursor in(stream);
    if (in.take(kMark.size()) != kMark)
        return Damaged();
    FirstSheet sheet;
    for (;;) {
        const std::optional<std::string_view> tag = in.take(1);
        if (!tag)
            return Damaged();
        if ((*tag)[0] == kEnd)
            return in.empty() ? sheet : Damaged();
        if ((*tag)[0] == kError) {
            const std::optional<std::uint32_t> code = in.read<std::uint32_t>();
            // An error record must carry a known code and end the stream.
            if (!code || *code >= kErrorCount || !in.empty())
                return Damaged();
            return {{}, kErrors[*code]};
        }
        if ((*tag)[0] != kCell)
            return Damaged();
        const std::optional<std::uint32_t> row = in.read<std::uint32_t>(), column = in.read<std::uint32_t>(),
                                           length = in.read<std::uint32_t>();
        // Rows must lie in 1..65536 and columns below `columns`: with columns 3, only columns 0, 1
        // and 2 pass. A negative count is treated as 0, which refuses every cell.
        if (!length || *row < 1 || *row > kMaxRow || *column >= static_cast<std::uint32_t>(std::max(columns, 0))
            || *length > kMaxText)
            return Damaged();
        const std::optional<std::string_view> text = in.take(*length);
        // emplace fails for a position already present, so a repeated cell makes the whole stream
        // damaged rather than letting one copy win.
        if (!text || !sheet.cells.emplace(std::pair(static_cast<int>(*row), static_cast<int>(*column)), *text).second)
            return Damaged();
    }
}

} // namespace qmk
