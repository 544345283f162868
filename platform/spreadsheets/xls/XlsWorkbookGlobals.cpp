// What a BIFF workbook's globals hold that reading a sheet's cells needs.
#include "XlsWorkbookGlobals.h"

#include "ByteCursor.h"
#include "SpreadsheetReader.h"

#include <map>

namespace qmk {
namespace {

// The BOF version of BIFF8; any other version has its text read as BIFF5.
constexpr std::uint16_t kBiff8 = 0x0600;
// The BOF kind of the workbook globals; any other kind is refused as damaged.
constexpr std::uint16_t kGlobalsStream = 0x0005;
// The SHEET record's type byte for a worksheet; sheets of other types are passed over.
constexpr std::uint8_t kWorksheet = 0;
// Each shared string takes three bytes at least: more than the records hold is no count a workbook has.
constexpr std::size_t kLeastStringBytes = 3;

// The shared strings of the record and the CONTINUE records after it.
std::optional<std::vector<std::string>> SharedStrings(BiffRecord first, BiffRecords& records, const BiffText& text)
{
    // The CONTINUE records that follow at once are gathered here. The first record of another type
    // stays for the caller's loop.
    std::vector<std::string_view> bodies{first.body};
    std::size_t bytes = first.body.size();
    while (const std::optional<BiffRecord> more = records.nextOf(biff::kContinue)) {
        bodies.push_back(more->body);
        bytes += more->body.size();
    }
    ContinuedStrings reader(std::move(bodies), text);
    reader.read<std::uint32_t>(); // how many cells hold them
    const std::optional<std::uint32_t> unique = reader.read<std::uint32_t>();
    // The count is bounded by the bytes at hand before reserving: 300 bytes allow at most 100
    // strings, so a forged count cannot force a huge allocation.
    if (!unique || *unique > bytes / kLeastStringBytes)
        return std::nullopt;
    std::vector<std::string> strings;
    strings.reserve(*unique);
    for (std::uint32_t i = 0; i < *unique; ++i) {
        std::optional<std::string> string = reader.next();
        // A string that runs out refuses the whole table.
        if (!string)
            return std::nullopt;
        strings.push_back(std::move(*string));
    }
    return strings;
}

} // namespace

XlsWorkbookGlobals ReadXlsWorkbookGlobals(std::string_view stream)
{
    namespace err = spreadsheet_error;
    XlsWorkbookGlobals globals;
    BiffRecords records(stream, 0);
    const std::optional<BiffRecord> bof = records.next();
    ByteCursor version(bof ? bof->body : std::string_view());
    const std::optional<std::uint16_t> biff = version.read<std::uint16_t>(), kind = version.read<std::uint16_t>();
    // A missing BOF or kind compares unequal and counts as damaged.
    if (!bof || bof->type != biff::kBof || kind != kGlobalsStream) {
        globals.error = err::kDamaged;
        return globals;
    }
    globals.text.biff8 = biff == kBiff8;
    std::map<std::uint16_t, int> widthOfFormat;
    std::optional<std::size_t> firstSheet;
    while (const std::optional<BiffRecord> record = records.next()) {
        ByteCursor body(record->body);
        switch (record->type) {
        // A FILEPASS record marks an encrypted workbook, so reading stops with kProtected.
        case biff::kFilePass:
            globals.error = err::kProtected;
            return globals;
        case biff::kCodePage:
            // A record too short for a code page keeps the one already set.
            globals.text.codePage = body.read<std::uint16_t>().value_or(globals.text.codePage);
            break;
        case biff::kFormat: {
            // Its number, then its code: BIFF5 counts the code's bytes in one byte.
            const std::optional<std::uint16_t> id = body.read<std::uint16_t>();
            const std::optional<std::string> code = globals.text.read(body, true);
            if (id && code)
                widthOfFormat[*id] = ZeroPaddedWidth(*code);
            break;
        }
        // XF records are taken in order, so a cell's format index selects paddedWidths[index]. A
        // FORMAT record only counts for XF records after it, and a format without one gives width
        // 0.
        case biff::kCellFormat: {
            body.read<std::uint16_t>(); // the font
            const std::optional<std::uint16_t> format = body.read<std::uint16_t>();
            const auto width = format ? widthOfFormat.find(*format) : widthOfFormat.end();
            globals.paddedWidths.push_back(width == widthOfFormat.end() ? 0 : width->second);
            break;
        }
        case biff::kSheet: {
            const std::optional<std::uint32_t> offset = body.read<std::uint32_t>();
            body.read<std::uint8_t>(); // whether it is hidden
            const std::optional<std::uint8_t> type = body.read<std::uint8_t>();
            // Only the first worksheet is kept. Its offset is where its BOF lies in the stream,
            // and SheetReader starts reading there.
            if (!firstSheet && offset && type == kWorksheet)
                firstSheet = *offset;
            break;
        }
        case biff::kSharedStrings:
            if (std::optional<std::vector<std::string>> strings = SharedStrings(*record, records, globals.text)) {
                globals.strings = std::move(*strings);
                break;
            }
            globals.error = err::kDamaged;
            return globals;
        case biff::kEof:
            if (!firstSheet)
                globals.error = err::kNoSheet;
            // With no worksheet, offset 0 is stored alongside the kNoSheet error.
            globals.firstSheet = firstSheet.value_or(0);
            return globals;
        default:
            break;
        }
    }
    // A stream that ends before the globals' EOF record is damaged.
    globals.error = err::kDamaged;
    return globals;
}

} // namespace qmk
