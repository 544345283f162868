// Conversion between UTF-8 and code page 936, and of other programs' text into UTF-8, through glibc's iconv.
#include "Gbk.h"

#include "IconvConverter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace qmk {
namespace {

// ASCII is the same text in GBK and UTF-8: most fields of the program's files (numbers, answer letters)
// need no converter.
bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The bytes an invalid or unmappable UTF-8 sequence occupies: its lead byte and the continuation
// bytes that follow it, so a broken sequence never swallows the characters after it.
std::size_t Utf8SkipLength(std::string_view rest)
{
    const std::size_t expected = Utf8SequenceLength(static_cast<unsigned char>(rest.front()));
    std::size_t length = 1;
    while (length < expected && length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

std::size_t GbkSkipLength(std::string_view) { return 1; }

// A UTF-16 unit, or the odd byte at the end.
std::size_t Utf16SkipLength(std::string_view rest) { return std::min<std::size_t>(2, rest.size()); }

// GB18030 reads every GBK text as GBK does, and also the four-byte characters GBK lacks, so a name
// holding one is shown as it was written when it is refused.
std::string FromGb18030(std::string_view bytes)
{
    return IconvConverter("UTF-8", "GB18030").convert(bytes, kReplacementCharacter, GbkSkipLength);
}

// What a character beyond ASCII costs a reading: the less plausible in Chinese school text, the more.
enum Cost : int {
    kBesideAscii = 1,  // a Latin letter beside an ASCII letter or digit ("Lü"), a sign beside one ("±0.5")
    kCommon = 2,       // GB2312 level 1: the 3755 common characters
    // GBK's extensions beyond GB2312, which are where most of the pairs of UTF-8's bytes fall when they are
    // read as GBK. The least that keeps UTF-8 text of level 2 characters (4 each) from costing more than
    // its GBK reading (one and a half pairs a character); more would make GBK names of extension
    // characters (喆, 堃) cost more than their UTF-8 reading.
    kRare = 3,
    kLess = 4,         // GB2312 level 2, punctuation, circled numbers, Roman numerals, full-width forms
    kPinyin = 6,       // pinyin letters and zhuyin (āü, ㄅ)
    kForeign = 8,      // kana, Greek, Cyrillic, box drawing
    kUnusual = 16,     // GBK's user-defined areas, and whatever GBK lacks
    kGluedToLatin = 8, // added to a Chinese character right beside an ASCII letter
};

// What a character is, as far as its neighbours judge it: a Latin letter or sign (Latin-1's "°±·×") sits
// beside ASCII letters and digits, or a blank away from them ("Maimaiti · Aili"), a Chinese character
// seldom beside an ASCII letter.
enum class Kind : unsigned char { AsciiLetter, AsciiDigit, Blank, Ascii, Latin, Sign, Han, Other };

struct Weighed {
    Kind kind;
    int cost;
};

// The cost and kind of the character GBK writes as the two bytes.
Weighed WeighGbkPair(unsigned lead, unsigned trail)
{
    // GBK's rows 81 to A0 hold Chinese characters whatever the trail byte (喆 86 B4, 彧 8F AA).
    if (lead < 0xA1)
        return {Kind::Han, kRare};
    if (trail >= 0xA1) {
        if (lead >= 0xB0 && lead <= 0xD7)
            return {Kind::Han, kCommon};
        if (lead >= 0xD8 && lead <= 0xF7)
            return {Kind::Han, kLess};
        if (lead >= 0xA1 && lead <= 0xA3)
            return {Kind::Other, kLess};
        if (lead == 0xA8)
            return {trail <= 0xC0 ? Kind::Latin : Kind::Other, kPinyin};
        if (lead >= 0xA4 && lead <= 0xA9)
            return {Kind::Other, kForeign};
        return {Kind::Other, kUnusual};
    }
    if (lead >= 0xA1 && lead <= 0xA7)
        return {Kind::Other, kUnusual};
    if (lead == 0xA8 || lead == 0xA9)
        return {Kind::Other, kRare};
    return {Kind::Han, kRare};
}

// The cost of every character of the basic plane by where GBK puts it; kUnusual where GBK has none.
const std::array<unsigned char, 0x10000>& GbkCosts()
{
    static const auto costs = [] {
        auto table = std::make_unique<std::array<unsigned char, 0x10000>>();
        table->fill(kUnusual);
        IconvConverter converter("UTF-32LE", "GBK");
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
                const std::optional<std::string> utf32 = converter.convertWhole({pair, 2});
                if (!utf32 || utf32->size() != 4)
                    continue;
                const auto byte = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>((*utf32)[i])); };
                const char32_t c = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
                if (c < table->size())
                    (*table)[c] = static_cast<unsigned char>(WeighGbkPair(lead, trail).cost);
            }
        }
        return table;
    }();
    return *costs;
}

Kind AsciiKind(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return Kind::AsciiLetter;
    if (c == ' ')
        return Kind::Blank;
    return c >= '0' && c <= '9' ? Kind::AsciiDigit : Kind::Ascii;
}

Weighed WeighCodePoint(char32_t c)
{
    if (c < 0x80)
        return {AsciiKind(static_cast<unsigned char>(c)), 0};
    const int cost = c < 0x10000 ? GbkCosts()[c] : static_cast<int>(kUnusual);
    const bool han = (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
                     || (c >= 0x20000 && c <= 0x3FFFF);
    const bool sign = (c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7;
    const bool latin = (c >= 0xC0 && c <= 0x24F && !sign) || (c >= 0x1E00 && c <= 0x1EFF);
    return {han ? Kind::Han : latin ? Kind::Latin : sign ? Kind::Sign : Kind::Other, cost};
}

// The code point of a well-formed UTF-8 sequence.
char32_t DecodeUtf8(std::string_view sequence)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default:
        return byte(0);
    }
}

// The length of the well-formed UTF-8 sequence that starts the text (no overlong form, no surrogate,
// nothing beyond U+10FFFF), or 0.
std::size_t WellFormedUtf8Length(std::string_view text)
{
    const auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
        return at(i) >= low && at(i) <= high;
    };
    const unsigned lead = at(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const bool second = lead == 0xE0 ? continuation(1, 0xA0) : lead == 0xED ? continuation(1, 0x80, 0x9F)
                                                                                : continuation(1);
        return second && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const bool second = lead == 0xF0 ? continuation(1, 0x90) : lead == 0xF4 ? continuation(1, 0x80, 0x8F)
                                                                                : continuation(1);
        return second && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// What a reading costs in all, its characters added one at a time: each character's cost, a Latin letter
// or sign beside an ASCII letter or digit (blanks between them aside) cheaper than any Chinese character,
// a Chinese character right beside an ASCII letter dearer. Only the neighbours of the character waiting
// to be costed are kept, whatever the length.
class ReadingCost {
public:
    void add(Weighed next)
    {
        const bool blank = next.kind == Kind::Blank;
        // A Latin letter or sign waits past blanks for the character that judges it.
        if (m_current && !(blank && LooksPastBlanks(m_current->weighed.kind))) {
            settle(next.kind);
            m_current.reset();
        }
        if (!blank)
            m_current = Waiting{next, m_last, m_lastNonBlank};
        m_last = next.kind;
        if (!blank)
            m_lastNonBlank = next.kind;
    }
    long total()
    {
        if (m_current)
            settle(Kind::Ascii);
        m_current.reset();
        return m_total;
    }

private:
    struct Waiting {
        Weighed weighed;
        Kind before;         // the character right before it
        Kind beforeNonBlank; // the last one before it that is no blank
    };

    static bool LooksPastBlanks(Kind kind) { return kind == Kind::Latin || kind == Kind::Sign; }

    void settle(Kind after)
    {
        const Weighed& current = m_current->weighed;
        const Kind before = LooksPastBlanks(current.kind) ? m_current->beforeNonBlank : m_current->before;
        const auto beside = [&](auto test) { return test(before) || test(after); };
        const auto letter = [](Kind kind) { return kind == Kind::AsciiLetter; };
        const auto letterOrDigit = [](Kind kind) { return kind == Kind::AsciiLetter || kind == Kind::AsciiDigit; };
        int cost = current.cost;
        if (LooksPastBlanks(current.kind) && beside(letterOrDigit))
            cost = kBesideAscii;
        else if (current.kind == Kind::Han && beside(letter))
            cost += kGluedToLatin;
        m_total += cost;
    }

    Kind m_last = Kind::Ascii;
    Kind m_lastNonBlank = Kind::Ascii;
    std::optional<Waiting> m_current;
    long m_total = 0;
};

// What the bytes cost read as UTF-8; nothing when they are not well-formed UTF-8.
std::optional<long> Utf8ReadingCost(std::string_view bytes)
{
    ReadingCost cost;
    while (!bytes.empty()) {
        const std::size_t length = WellFormedUtf8Length(bytes);
        if (length == 0)
            return std::nullopt;
        cost.add(WeighCodePoint(DecodeUtf8(bytes.substr(0, length))));
        bytes.remove_prefix(length);
    }
    return cost.total();
}

// What bytes that GB18030 reads whole cost read so.
long Gb18030ReadingCost(std::string_view bytes)
{
    ReadingCost cost;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const unsigned trail = at + 1 < bytes.size() ? static_cast<unsigned char>(bytes[at + 1]) : 0u;
        if (lead < 0x80) {
            cost.add({AsciiKind(lead), 0});
            at += 1;
        } else if (trail >= '0' && trail <= '9') {
            cost.add({Kind::Other, kUnusual}); // four bytes: a character GBK lacks
            at += 4;
        } else {
            cost.add(WeighGbkPair(lead, trail));
            at += 2;
        }
    }
    return cost.total();
}

} // namespace

// The program's own conversions come a field or a line at a time, by the hundred thousand for a grade's
// result file: each thread opens its converter of either way once, as opening costs more than a field.
std::string ToGbk(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    thread_local IconvConverter toGbk("GBK", "UTF-8");
    return toGbk.convert(utf8, "?", Utf8SkipLength);
}

std::string FromGbk(std::string_view gbk)
{
    if (IsAscii(gbk))
        return std::string(gbk);
    thread_local IconvConverter fromGbk("UTF-8", "GBK");
    return fromGbk.convert(gbk, kReplacementCharacter, GbkSkipLength);
}

std::size_t GbkByteLength(std::string_view utf8)
{
    return ToGbk(utf8).size();
}

std::string TruncateToGbkBytes(std::string_view utf8, std::size_t maxBytes)
{
    std::size_t used = 0;
    std::size_t end = 0;
    while (end < utf8.size()) {
        std::size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[end]));
        if (end + len > utf8.size())
            len = utf8.size() - end;
        const std::size_t bytes = GbkByteLength(utf8.substr(end, len));
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        end += len;
    }
    return std::string(utf8.substr(0, end));
}

std::optional<std::string> FirstCharacterNotInGbk(std::string_view utf8)
{
    const std::optional<std::size_t> at = IconvConverter("GBK", "UTF-8").firstFailure(utf8);
    if (!at)
        return std::nullopt;
    const std::string_view rest = utf8.substr(*at);
    return std::string(rest.substr(0, Utf8SkipLength(rest)));
}

OutsideText ReadOutsideText(std::string_view bytes)
{
    // The encodings a byte-order mark names.
    struct MarkedEncoding {
        std::string_view mark;
        const char* name;
        SkipLength skip;
        OutsideEncoding encoding;
    };
    static constexpr std::array<MarkedEncoding, 3> kMarked{
        {{kUtf8Bom, "UTF-8", Utf8SkipLength, OutsideEncoding::Utf8},
         {kUtf16LeBom, "UTF-16LE", Utf16SkipLength, OutsideEncoding::Utf16Le},
         {kUtf16BeBom, "UTF-16BE", Utf16SkipLength, OutsideEncoding::Utf16Be}}};
    for (const MarkedEncoding& marked : kMarked) {
        if (bytes.starts_with(marked.mark))
            return {IconvConverter("UTF-8", marked.name)
                        .convert(bytes.substr(marked.mark.size()), kReplacementCharacter, marked.skip),
                    marked.encoding, false};
    }
    if (IsAscii(bytes))
        return {std::string(bytes), OutsideEncoding::Utf8, false};
    const std::optional<long> utf8Cost = Utf8ReadingCost(bytes);
    if (!utf8Cost)
        return {FromGb18030(bytes), OutsideEncoding::Gbk, false};
    std::optional<std::string> gbk = IconvConverter("UTF-8", "GB18030").convertWhole(bytes);
    if (!gbk)
        return {std::string(bytes), OutsideEncoding::Utf8, false};
    // Valid both ways: 谢韦 in GBK (D0 BB CE A4) is "лΤ" in UTF-8, 考号 in UTF-8 is 鑰冨彿 in GBK.
    // A tie is read as GBK: ties come of GBK names of two extension characters, never of the UTF-8 rosters
    // measured (GbkTest).
    const long gbkCost = Gb18030ReadingCost(bytes);
    if (*utf8Cost < gbkCost)
        return {std::string(bytes), OutsideEncoding::Utf8, false};
    return {std::move(*gbk), OutsideEncoding::Gbk, *utf8Cost == gbkCost};
}

std::string OutsideTextToUtf8(std::string_view bytes)
{
    return ReadOutsideText(bytes).utf8;
}

std::string UndecidedEncodingNotice(const OutsideText& text)
{
    if (!text.undecided)
        return {};
    return "文件按GBK和UTF-8都能读通，已按GBK（系统编码）读取；如文字显示不对，请将文件另存为“UTF-8（带BOM）”后重新导入";
}

} // namespace qmk
