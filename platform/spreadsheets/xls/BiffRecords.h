// The records of a BIFF stream, the binary workbook format of .xls files, and the strings they hold.
#pragma once

#include "ByteCursor.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

struct BiffRecord {
    std::uint16_t type;
    std::string_view body;
};

// The record types the reader takes.
namespace biff {
inline constexpr std::uint16_t kBof = 0x0809;
inline constexpr std::uint16_t kEof = 0x000A;
inline constexpr std::uint16_t kContinue = 0x003C;
inline constexpr std::uint16_t kFilePass = 0x002F;
inline constexpr std::uint16_t kCodePage = 0x0042;
inline constexpr std::uint16_t kFormat = 0x041E;
inline constexpr std::uint16_t kCellFormat = 0x00E0;
inline constexpr std::uint16_t kSheet = 0x0085;
inline constexpr std::uint16_t kSharedStrings = 0x00FC;
inline constexpr std::uint16_t kSharedStringCell = 0x00FD;
inline constexpr std::uint16_t kStringCell = 0x0204;
inline constexpr std::uint16_t kRichStringCell = 0x00D6;
inline constexpr std::uint16_t kNumberCell = 0x0203;
inline constexpr std::uint16_t kRkCell = 0x027E;
inline constexpr std::uint16_t kRkCells = 0x00BD;
inline constexpr std::uint16_t kFormulaCell = 0x0006;
inline constexpr std::uint16_t kFormulaString = 0x0207;
inline constexpr std::uint16_t kBoolOrErrorCell = 0x0205;
} // namespace biff

// The records of a stream from an offset on, each type, length and body checked against the stream.
class BiffRecords {
public:
    BiffRecords(std::string_view stream, std::size_t offset);

    // The next record, or nothing at the end of the stream or where a record runs past it (damaged()).
    std::optional<BiffRecord> next();
    // The next record when it is of `type` (a CONTINUE, a formula's STRING), else nothing and none taken.
    std::optional<BiffRecord> nextOf(std::uint16_t type);
    bool damaged() const { return m_damaged; }

private:
    std::string_view m_stream;
    std::size_t m_offset;
    bool m_damaged = false;
};

// Text of a workbook as UTF-8: BIFF8 strings are UTF-16 or single bytes of Latin-1; BIFF5 strings are
// single or double bytes of the workbook's code page (936 for GBK).
struct BiffText {
    bool biff8 = true;
    std::uint16_t codePage = 1252;

    std::string characters(std::string_view bytes, bool twoBytes) const;
    // A string of a record: a character count (in BIFF5 a byte count, of one byte where
    // `shortCountInBiff5`), in BIFF8 a byte of flags, then the characters.
    std::optional<std::string> read(ByteCursor& cursor, bool shortCountInBiff5 = false) const;
};

// Reads BIFF8 strings from a record and the CONTINUE records after it (the shared strings): a string's
// characters may carry on in the next record behind a byte that gives their width anew; its other parts
// carry on as they are.
class ContinuedStrings {
public:
    // `bodies`: the record's body and those of the CONTINUE records after it.
    ContinuedStrings(std::vector<std::string_view> bodies, const BiffText& text);

    // An unsigned integer, its bytes carrying on into the next record as they are.
    template <typename T>
    std::optional<T> read()
    {
        const std::optional<std::string> bytes = takeAcross(sizeof(T));
        return bytes ? ByteCursor(*bytes).read<T>() : std::nullopt;
    }
    // One string as UTF-8 (rich-text runs and phonetic data passed over), or nothing where the records end.
    std::optional<std::string> next();

private:
    std::optional<std::string_view> take(std::size_t count);
    std::optional<std::string> takeAcross(std::size_t count);
    bool skipAcross(std::uint64_t count);
    // Moves past the records used up; false after the last.
    bool enterRecord();

    std::vector<std::string_view> m_bodies;
    const BiffText& m_text;
    std::size_t m_part = 0;
    std::size_t m_at = 0;
};

} // namespace qmk
