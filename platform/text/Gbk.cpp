// Conversion between UTF-8 and code page 936, and of other programs' text into UTF-8, through glibc's iconv.
#include "Gbk.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace qmk {
namespace {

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

// The bytes a sequence that cannot be converted takes, given the input from its start on.
using SkipLength = std::size_t (*)(std::string_view rest);

// One conversion descriptor per call: iconv descriptors keep state and are not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; each input sequence that cannot be converted is skipped (`skip` says how
    // many bytes it takes) and `replacement` is written in its place.
    std::string convert(std::string_view in, std::string_view replacement, SkipLength skip)
    {
        std::string out;
        out.reserve(in.size() * 2 + 4);
        while (!(in = convertUntilFailure(in, &out)).empty()) {
            in.remove_prefix(skip(in));
            out.append(replacement);
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

    // The whole input converted, or nothing when a sequence of it cannot be.
    std::optional<std::string> convertWhole(std::string_view in)
    {
        std::string out;
        if (!convertUntilFailure(in, &out).empty())
            return std::nullopt;
        return out;
    }

    // Where the first input sequence that cannot be converted begins, or nothing when all of it can.
    std::optional<std::size_t> firstFailure(std::string_view in)
    {
        const std::string_view rest = convertUntilFailure(in, nullptr);
        if (rest.empty())
            return std::nullopt;
        return in.size() - rest.size();
    }

private:
    // Converts into `out` (when given) until the input ends or a sequence cannot be converted: invalid or
    // unmappable (EILSEQ), or cut short by the end (EINVAL). Returns the input from that sequence on,
    // empty once all of it was converted.
    std::string_view convertUntilFailure(std::string_view in, std::string* out)
    {
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            if (out)
                out->append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                break;
        }
        return {src, srcLeft};
    }

    iconv_t m_cd;
};

bool IsUtf8BeyondAscii(std::string_view bytes)
{
    const bool beyondAscii =
        std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && !Converter("UTF-8", "UTF-8").firstFailure(bytes);
}

// GB18030 reads every GBK text as GBK does, and also the four-byte characters GBK lacks, so a name
// holding one is shown as it was written when it is refused.
std::string FromGb18030(std::string_view bytes)
{
    return Converter("UTF-8", "GB18030").convert(bytes, kReplacementCharacter, GbkSkipLength);
}

// CJK punctuation, the ideographs of the basic plane and the full-width forms: what Chinese text is
// written in beyond ASCII.
bool IsChinese(char32_t c)
{
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
           || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// How many characters beyond ASCII a text holds, and how many of them are Chinese. The text is valid UTF-8.
struct ChineseShare {
    std::size_t chinese = 0;
    std::size_t beyondAscii = 0;
};

ChineseShare ChineseShareOf(std::string_view utf8)
{
    ChineseShare share;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = Utf8SequenceLength(lead);
        if (length > 1)
            ++share.beyondAscii;
        // Every Chinese character takes three bytes.
        if (length == 3) {
            const auto second = static_cast<unsigned char>(utf8[at + 1]);
            const auto third = static_cast<unsigned char>(utf8[at + 2]);
            if (IsChinese(static_cast<char32_t>((lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu))))
                ++share.chinese;
        }
        at += length;
    }
    return share;
}

// Whether the first text has the larger share of Chinese among its characters beyond ASCII.
bool MoreChinese(std::string_view first, std::string_view second)
{
    const ChineseShare a = ChineseShareOf(first);
    const ChineseShare b = ChineseShareOf(second);
    return a.chinese * b.beyondAscii > b.chinese * a.beyondAscii;
}

} // namespace

std::string ToGbk(std::string_view utf8)
{
    return Converter("GBK", "UTF-8").convert(utf8, "?", Utf8SkipLength);
}

std::string FromGbk(std::string_view gbk)
{
    return Converter("UTF-8", "GBK").convert(gbk, kReplacementCharacter, GbkSkipLength);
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
    const std::optional<std::size_t> at = Converter("GBK", "UTF-8").firstFailure(utf8);
    if (!at)
        return std::nullopt;
    const std::string_view rest = utf8.substr(*at);
    return std::string(rest.substr(0, Utf8SkipLength(rest)));
}

std::string OutsideTextToUtf8(std::string_view bytes)
{
    // The encodings a byte-order mark names.
    struct MarkedEncoding {
        std::string_view mark;
        const char* name;
        SkipLength skip;
    };
    static constexpr std::array<MarkedEncoding, 3> kMarked{{{kUtf8Bom, "UTF-8", Utf8SkipLength},
                                                            {kUtf16LeBom, "UTF-16LE", Utf16SkipLength},
                                                            {kUtf16BeBom, "UTF-16BE", Utf16SkipLength}}};
    for (const MarkedEncoding& marked : kMarked) {
        if (bytes.starts_with(marked.mark))
            return Converter("UTF-8", marked.name)
                .convert(bytes.substr(marked.mark.size()), kReplacementCharacter, marked.skip);
    }
    if (!IsUtf8BeyondAscii(bytes))
        return FromGb18030(bytes);
    // Some Chinese characters' GBK bytes are also valid UTF-8: 谢韦 (D0 BB CE A4) reads as "лΤ". A name
    // made of them alone leaves both readings valid, and the one that reads as Chinese is the one meant.
    if (std::optional<std::string> gbk = Converter("UTF-8", "GB18030").convertWhole(bytes);
        gbk && MoreChinese(*gbk, bytes))
        return std::move(*gbk);
    return std::string(bytes);
}

} // namespace qmk
