// Little-endian integers and runs of bytes read off the front of bytes, each read checked against what is left.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace qmk {

class ByteCursor {
public:
    explicit ByteCursor(std::string_view bytes) : m_rest(bytes) {}

    bool empty() const { return m_rest.empty(); }
    std::size_t left() const { return m_rest.size(); }

    std::optional<std::string_view> take(std::size_t count)
    {
        if (count > m_rest.size())
            return std::nullopt;
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(count);
        return taken;
    }

    // An unsigned integer of sizeof(T) bytes, least significant first.
    template <typename T>
    std::optional<T> read()
    {
        static_assert(std::is_unsigned_v<T>);
        const std::optional<std::string_view> bytes = take(sizeof(T));
        if (!bytes)
            return std::nullopt;
        T value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>(value << 8 | static_cast<unsigned char>((*bytes)[i]));
        return value;
    }

private:
    std::string_view m_rest;
};

} // namespace qmk
