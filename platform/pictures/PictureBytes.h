// A picture file's bytes as the header readers take them: at an offset or in order, from a file or
// from memory, and the little- and big-endian numbers headers are made of.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <streambuf>
#include <string_view>
#include <vector>

namespace qmk {

using ByteVector = std::vector<unsigned char>;

inline std::uint32_t Le16(const unsigned char* p) { return p[0] | p[1] << 8; }
inline std::uint32_t Le24(const unsigned char* p) { return Le16(p) | std::uint32_t(p[2]) << 16; }
inline std::uint32_t Le32(const unsigned char* p) { return Le24(p) | std::uint32_t(p[3]) << 24; }
inline std::uint64_t Le64(const unsigned char* p) { return Le32(p) | std::uint64_t(Le32(p + 4)) << 32; }
inline std::uint32_t Be16(const unsigned char* p) { return p[0] << 8 | p[1]; }
inline std::uint32_t Be32(const unsigned char* p) { return Be16(p) << 16 | Be16(p + 2); }
inline std::uint64_t Be64(const unsigned char* p) { return std::uint64_t(Be32(p)) << 32 | Be32(p + 4); }

// `count` bytes as text: a chunk's type, a signature.
inline std::string_view Chars(const unsigned char* p, std::size_t count)
{
    return {reinterpret_cast<const char*>(p), count};
}

// Bytes in memory as a stream buffer, read the way a file is; nothing is copied.
class MemoryStreamBuffer : public std::streambuf {
public:
    explicit MemoryStreamBuffer(std::span<const unsigned char> bytes);

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
};

// A picture file's bytes, read at offsets.
class PictureBytes {
public:
    explicit PictureBytes(std::streambuf& buffer);

    std::uint64_t size() const { return m_size; }
    // `count` bytes from `offset`; none when the file ends first.
    std::optional<ByteVector> read(std::uint64_t offset, std::size_t count) const;
    // Up to `count` bytes from `offset` into `into`: fewer where the file ends.
    std::size_t readSome(std::uint64_t offset, unsigned char* into, std::size_t count) const;

private:
    std::streambuf& m_buffer;
    std::uint64_t m_size;
};

// A picture file's bytes in order from an offset, read a block at a time: what is walked to the
// file's end (a JPEG's segments and scans) is read once.
class PictureByteStream {
public:
    PictureByteStream(const PictureBytes& bytes, std::uint64_t offset);

    // Where the next byte lies in the file.
    std::uint64_t offset() const { return m_offset; }
    // The next byte; EOF at the end of the file.
    int get();
    // The next `count` bytes; none when the file ends first.
    std::optional<ByteVector> read(std::size_t count);
    void skip(std::uint64_t count);
    // On past the next byte of `value`; false when the file ends, or `limit` is passed, first.
    bool skipPast(unsigned char value, std::uint64_t limit);

private:
    bool refill();

    const PictureBytes& m_bytes;
    std::uint64_t m_offset;  // of the next byte
    std::array<unsigned char, 1 << 16> m_block{};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

} // namespace qmk
