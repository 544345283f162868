// Text from one encoding to another through glibc's iconv, every sequence that cannot be converted
// replaced rather than failing the whole text.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qmk {

// The bytes a sequence that cannot be converted takes, given the input from its start on.
using SkipLength = std::size_t (*)(std::string_view rest);

// A conversion descriptor is used by one thread at a time: iconv descriptors keep state and are not
// thread-safe. Each conversion starts from the initial state.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~IconvConverter() { iconv_close(m_cd); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Converts the whole input; each input sequence that cannot be converted is skipped (`skip` says how
    // many bytes it takes) and `replacement` is written in its place.
    std::string convert(std::string_view in, std::string_view replacement, SkipLength skip)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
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
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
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

} // namespace qmk
