// Conversion between UTF-8 and code page 936 through glibc's iconv.
#include "Gbk.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace qmk {
namespace {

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

// One conversion descriptor per call: iconv descriptors keep state and are not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between UTF-8 and GBK");
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an input sequence that cannot be converted is skipped
    // (one byte of GBK; a UTF-8 character or the bytes of a broken one) and `replacement` is written.
    std::string convert(std::string_view in, std::string_view replacement, bool utf8Input)
    {
        std::string out;
        out.reserve(in.size() * 2 + 4);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ (invalid or unmappable) or EINVAL (truncated sequence at the end).
            const std::size_t skip = utf8Input ? Utf8SkipLength(std::string_view(src, srcLeft)) : 1;
            src += skip;
            srcLeft -= skip;
            out.append(replacement);
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string ToGbk(std::string_view utf8)
{
    return Converter("GBK", "UTF-8").convert(utf8, "?", true);
}

std::string FromGbk(std::string_view gbk)
{
    return Converter("UTF-8", "GBK").convert(gbk, "\xEF\xBF\xBD", false);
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

} // namespace qmk
