// The records of a BIFF stream, the binary workbook format of .xls files, and the strings they hold.
#include "BiffRecords.h"

#include "ByteCursor.h"
#include "IconvConverter.h"

#include <algorithm>
#include <stdexcept>

namespace qmk {
namespace {

// Each record starts with two 16-bit fields, its type and then the length of its body.
constexpr std::size_t kHeaderBytes = 4;
// Excel writes no longer record; a stream of longer ones is no workbook it saved.
constexpr std::size_t kMaxRecordBytes = 8224;

// Flag bits of a BIFF8 string header: kHighByte marks two-byte characters, and kRichText and
// kPhonetic announce a run count and a phonetic block size after it; each formatting run takes
// kRunBytes bytes.
constexpr std::uint8_t kHighByte = 0x01;
constexpr std::uint8_t kPhonetic = 0x04;
constexpr std::uint8_t kRichText = 0x08;
constexpr std::size_t kRunBytes = 4;

// Writes one code point as one to four bytes; for example, 233 is below 0x800, so it becomes
// 0xC0|(233>>6) = 0xC3 followed by 0x80|(233&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UTF-16 little-endian: a surrogate pair is one character, a surrogate alone U+FFFD.
std::string FromUtf16(std::string_view bytes)
{
    std::string out;
    ByteCursor cursor(bytes);
    while (const std::optional<std::uint16_t> unit = cursor.read<std::uint16_t>()) {
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            // The low half is read on a copy, so that after a lone high surrogate the following
            // unit is still read on its own. For example, 0xD83D then 0xDE00 gives 0x10000 +
            // (0x3D<<10) + 0x200 = 0x1F600.
            ByteCursor ahead = cursor;
            const std::optional<std::uint16_t> low = ahead.read<std::uint16_t>();
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                cursor = ahead;
                AppendUtf8(out, 0x10000 + ((char32_t{*unit} - 0xD800) << 10) + (*low - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, *unit >= 0xD800 && *unit <= 0xDFFF ? 0xFFFD : *unit);
    }
    return out;
}

// A BIFF5 workbook's text in its code page, through iconv; what it cannot read becomes U+FFFD, and all
// of it "?" where iconv knows no such code page.
std::string FromCodePage(std::string_view bytes, std::uint16_t codePage)
{
    const std::string name = codePage == 1200 ? "UTF-16LE" : codePage == 10000 ? "MACINTOSH" : "CP" + std::to_string(codePage);
    const SkipLength oneByte = [](std::string_view) -> std::size_t { return 1; };
    try {
        return IconvConverter("UTF-8", name.c_str()).convert(bytes, "\xEF\xBF\xBD", oneByte);
    } catch (const std::runtime_error&) {
        return std::string(bytes.size(), '?');
    }
}

} // namespace

BiffRecords::BiffRecords(std::string_view stream, std::size_t offset) : m_stream(stream), m_offset(offset)
{
    // An offset past the end marks the stream damaged at once, and next() then yields nothing.
    m_damaged = offset > stream.size();
}

std::optional<BiffRecord> BiffRecords::next()
{
    // Ending exactly at the stream's end is the normal finish. The damaged flag stays set, so
    // after the first bad header every call returns nothing.
    if (m_damaged || m_offset == m_stream.size())
        return std::nullopt;
    ByteCursor header(m_stream.substr(m_offset));
    const std::optional<std::uint16_t> type = header.read<std::uint16_t>(), length = header.read<std::uint16_t>();
    // The type is read before the length, so a length that was read implies a type. The header and
    // body together must fit in the stream: at offset 100 with a length of 20, the stream needs at
    // least 124 bytes.
    if (!length || *length > kMaxRecordBytes || m_offset + kHeaderBytes + *length > m_stream.size()) {
        m_damaged = true;
        return std::nullopt;
    }
    const BiffRecord record{*type, m_stream.substr(m_offset + kHeaderBytes, *length)};
    m_offset += kHeaderBytes + *length;
    return record;
}

std::optional<BiffRecord> BiffRecords::nextOf(std::uint16_t type)
{
    // The copy lets a record of another type, or a damaged header, leave this reader and its
    // damaged flag exactly as they were.
    BiffRecords ahead = *this;
    const std::optional<BiffRecord> record = ahead.next();
    if (!record || record->type != type)
        return std::nullopt;
    *this = ahead;
    return record;
}

std::string BiffText::characters(std::string_view bytes, bool twoBytes) const
{
    if (!biff8)
        return FromCodePage(bytes, codePage);
    if (twoBytes)
        return FromUtf16(bytes);
    // Single bytes are the low halves of UTF-16 units: Latin-1.
    std::string out;
    for (const char c : bytes)
        AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::optional<std::string> BiffText::read(ByteCursor& cursor, bool shortCountInBiff5) const
{
    // In BIFF5 the caller can ask for a one-byte count, and there is no flags byte; taking the
    // flags as 0 makes each character one byte. BIFF8 always has a two-byte count followed by the
    // flags.
    const std::optional<std::uint16_t> count =
        !biff8 && shortCountInBiff5 ? std::optional<std::uint16_t>(cursor.read<std::uint8_t>()) : cursor.read<std::uint16_t>();
    const std::optional<std::uint8_t> flags = biff8 ? cursor.read<std::uint8_t>() : std::optional<std::uint8_t>(0);
    if (!count || !flags)
        return std::nullopt;
    const bool twoBytes = *flags & kHighByte;
    // For example, 5 two-byte characters take 10 bytes; the read fails when the cursor holds
    // fewer.
    const std::optional<std::string_view> bytes = cursor.take(std::size_t{*count} * (twoBytes ? 2 : 1));
    return bytes ? std::optional(characters(*bytes, twoBytes)) : std::nullopt;
}

ContinuedStrings::ContinuedStrings(std::vector<std::string_view> bodies, const BiffText& text)
    : m_bodies(std::move(bodies)), m_text(text)
{
}

// Passes bodies that are used up, empty ones included; it is false once none is left.
bool ContinuedStrings::enterRecord()
{
    while (m_part < m_bodies.size() && m_at == m_bodies[m_part].size()) {
        ++m_part;
        m_at = 0;
    }
    return m_part < m_bodies.size();
}

std::optional<std::string_view> ContinuedStrings::take(std::size_t count)
{
    // Takes only from the current body and never across into the next.
    if (m_part >= m_bodies.size() || count > m_bodies[m_part].size() - m_at)
        return std::nullopt;
    const std::string_view taken = m_bodies[m_part].substr(m_at, count);
    m_at += count;
    return taken;
}

std::optional<std::string> ContinuedStrings::takeAcross(std::size_t count)
{
    std::string bytes;
    while (bytes.size() < count) {
        if (!enterRecord())
            return std::nullopt;
        // enterRecord has ensured bytes remain in this body, and the count is capped by them, so
        // take cannot fail here.
        bytes += *take(std::min(count - bytes.size(), m_bodies[m_part].size() - m_at));
    }
    return bytes;
}

bool ContinuedStrings::skipAcross(std::uint64_t count)
{
    while (count > 0) {
        if (!enterRecord())
            return false;
        const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_bodies[m_part].size() - m_at));
        m_at += part;
        count -= part;
    }
    return true;
}

std::optional<std::string> ContinuedStrings::next()
{
    const auto count = read<std::uint16_t>();
    const auto flags = read<std::uint8_t>();
    if (!count || !flags)
        return std::nullopt;
    const auto runs = *flags & kRichText ? read<std::uint16_t>() : std::optional<std::uint16_t>(0);
    const auto phonetic = *flags & kPhonetic ? read<std::uint32_t>() : std::optional<std::uint32_t>(0);
    if (!runs || !phonetic)
        return std::nullopt;
    std::string text;
    bool twoBytes = *flags & kHighByte;
    for (std::size_t left = *count; left > 0;) {
        // Characters that carry on into the next record do so behind a byte that gives their width anew.
        if (m_at == m_bodies[m_part].size()) {
            ++m_part;
            m_at = 0;
            const std::optional<std::string_view> widthFlags = take(1);
            if (!widthFlags)
                return std::nullopt;
            twoBytes = static_cast<std::uint8_t>((*widthFlags)[0]) & kHighByte;
        }
        const std::size_t unit = twoBytes ? 2 : 1;
        // Only whole characters are taken from a body. With 7 bytes left, two-byte characters and
        // 10 to go, 3 characters are taken; the single byte left over then gives here == 0, and
        // the string fails.
        const std::size_t here = std::min(left, (m_bodies[m_part].size() - m_at) / unit);
        if (here == 0)
            return std::nullopt;
        text += m_text.characters(*take(here * unit), twoBytes);
        left -= here;
    }
    // The formatting runs and phonetic block follow the characters and may also cross records; for
    // example, 2 runs and no phonetic block skip 8 bytes.
    if (!skipAcross(std::uint64_t{*runs} * kRunBytes + *phonetic))
        return std::nullopt;
    return text;
}

} // namespace qmk
