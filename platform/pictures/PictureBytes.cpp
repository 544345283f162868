// A picture file's bytes as the header readers take them: at an offset or in order, from a file or
// from memory, and the little- and big-endian numbers headers are made of.
#include "PictureBytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qmk {

MemoryStreamBuffer::MemoryStreamBuffer(std::span<const unsigned char> bytes)
{
    // The get area is only ever read: streambuf asks for char* where it never writes.
    auto* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                         std::ios_base::openmode which)
{
    const off_type from = way == std::ios_base::beg ? 0 : way == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
    return seekpos(pos_type(from + offset), which);
}

MemoryStreamBuffer::pos_type MemoryStreamBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    const off_type at = position;
    if ((which & std::ios_base::in) == 0 || at < 0 || at > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return position;
}

PictureBytes::PictureBytes(std::streambuf& buffer) : m_buffer(buffer)
{
    const auto end = static_cast<std::streamoff>(buffer.pubseekoff(0, std::ios_base::end, std::ios_base::in));
    m_size = end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

std::optional<ByteVector> PictureBytes::read(std::uint64_t offset, std::size_t count) const
{
    if (offset > m_size || count > m_size - offset)
        return std::nullopt;
    ByteVector bytes(count);
    if (readSome(offset, bytes.data(), count) != count)
        return std::nullopt;
    return bytes;
}

std::size_t PictureBytes::readSome(std::uint64_t offset, unsigned char* into, std::size_t count) const
{
    if (offset >= m_size)
        return 0;
    const auto at = static_cast<std::streamoff>(offset);
    if (m_buffer.pubseekpos(at, std::ios_base::in) != std::streampos(at))
        return 0;
    const std::streamsize got = m_buffer.sgetn(reinterpret_cast<char*>(into), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(std::max<std::streamsize>(0, got));
}

PictureByteStream::PictureByteStream(const PictureBytes& bytes, std::uint64_t offset) : m_bytes(bytes), m_offset(offset)
{
}

int PictureByteStream::get()
{
    if (m_next == m_end && !refill())
        return EOF;
    ++m_offset;
    return m_block[m_next++];
}

std::optional<ByteVector> PictureByteStream::read(std::size_t count)
{
    ByteVector bytes(count);
    for (unsigned char& byte : bytes) {
        const int c = get();
        if (c == EOF)
            return std::nullopt;
        byte = static_cast<unsigned char>(c);
    }
    return bytes;
}

void PictureByteStream::skip(std::uint64_t count)
{
    if (count <= m_end - m_next) {
        m_next += count;
    } else {
        m_next = m_end = 0;
    }
    m_offset += count;
}

bool PictureByteStream::skipPast(unsigned char value, std::uint64_t limit)
{
    while (m_offset < limit) {
        if (m_next == m_end && !refill())
            return false;
        const unsigned char* start = m_block.data() + m_next;
        const auto* found = static_cast<const unsigned char*>(std::memchr(start, value, m_end - m_next));
        const std::size_t taken = found ? static_cast<std::size_t>(found - start) + 1 : m_end - m_next;
        m_next += taken;
        m_offset += taken;
        if (found)
            return true;
    }
    return false;
}

bool PictureByteStream::refill()
{
    m_next = 0;
    m_end = m_bytes.readSome(m_offset, m_block.data(), m_block.size());
    return m_end > 0;
}

} // namespace qmk
