// Zip archives changed byte by byte into what no writer produces: end records repeated or in zip64 form,
// entries whose directory understates what they inflate to.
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

inline std::string Field(std::size_t length, std::uint64_t value)
{
    std::string bytes(length, '\0');
    SetNumber(bytes, 0, length, value);
    return bytes;
}

// An archive as libzip writes it ends in its 22-byte end record, without comment.
constexpr std::size_t kEndBytes = 22;
inline std::string_view EndRecord(std::string_view zip) { return zip.substr(zip.size() - kEndBytes); }

// The archive with a comment of `copies` copies of its own end record: every one of them points at its
// directory.
inline std::string WithRepeatedEndRecord(std::string zip, std::size_t copies)
{
    std::string end(EndRecord(zip));
    std::string comment;
    for (std::size_t i = 0; i < copies; ++i)
        comment += end;
    SetNumber(zip, zip.size() - 2, 2, comment.size());
    return zip + comment;
}

// The archive with a comment that holds `comment`.
inline std::string WithComment(std::string zip, std::string_view comment)
{
    SetNumber(zip, zip.size() - 2, 2, comment.size());
    return zip + std::string(comment);
}

// The archive with its end in zip64 form, as streaming writers leave it: a zip64 end record claiming
// `entries` entries, its locator, and an end record whose fields defer to it.
inline std::string AsZip64(std::string zip, std::uint64_t entries)
{
    const std::string_view end = EndRecord(zip);
    const std::uint64_t directoryBytes = Number(end, 12, 4);
    const std::uint64_t directoryOffset = Number(end, 16, 4);
    const std::uint64_t zip64At = zip.size() - kEndBytes;
    zip.resize(zip64At);
    zip += "PK\x06\x06" + Field(8, 44) + Field(2, 45) + Field(2, 45) + Field(4, 0) + Field(4, 0) + Field(8, entries)
           + Field(8, entries) + Field(8, directoryBytes) + Field(8, directoryOffset);
    zip += "PK\x06\x07" + Field(4, 0) + Field(8, zip64At) + Field(4, 1);
    zip += "PK\x05\x06" + Field(4, 0) + Field(2, 0xFFFF) + Field(2, 0xFFFF) + Field(4, 0xFFFFFFFF)
           + Field(4, 0xFFFFFFFF) + Field(2, 0);
    return zip;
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
