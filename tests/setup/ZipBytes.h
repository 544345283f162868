// Zip archives changed byte by byte into what no writer produces: entries whose directory understates
// what they inflate to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zipbytes {

inline std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Write(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint64_t Number(std::string_view bytes, std::size_t at, std::size_t length)
{
    std::uint64_t value = 0;
    for (std::size_t i = length; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

inline void SetNumber(std::string& bytes, std::size_t at, std::size_t length, std::uint64_t value)
{
    for (std::size_t i = 0; i < length; ++i, value >>= 8)
        bytes[at + i] = static_cast<char>(value & 0xFF);
}

// The archive whose directory and local header give the entry `name` as inflating to `size` bytes.
inline std::string ClaimingSize(std::string zip, std::string_view name, std::uint32_t size)
{
    bool found = false;
    for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
        if (std::string_view(zip).substr(at + 46, Number(zip, at + 28, 2)) != name)
            continue;
        SetNumber(zip, at + 24, 4, size);
        SetNumber(zip, Number(zip, at + 42, 4) + 22, 4, size);
        found = true;
    }
    EXPECT_TRUE(found) << name;
    return zip;
}

} // namespace zipbytes
