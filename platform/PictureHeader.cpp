// The pixel size a picture file declares in its header, read without decoding the picture.
#include "PictureHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace qmk {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kHeadBytes = 64;
// A JPEG's frame header and its Exif segment come before the scan; real pictures have them within
// the first few hundred kilobytes, so the search gives up after this much.
constexpr std::uint64_t kMaxJpegScan = 16u << 20;
constexpr int kMaxTiffEntries = 4096;
// Enough chunks for a picture of hundreds of megabytes in the usual 8 KB data chunks.
constexpr int kMaxPngChunks = 1 << 16;
// The decoder's own limit for an ancillary chunk.
constexpr std::uint32_t kMaxPngExifBytes = 8'000'000;
constexpr std::uint32_t kOrientationTag = 0x0112;

std::uint32_t Le16(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t Le24(const unsigned char* p) { return Le16(p) | std::uint32_t(p[2]) << 16; }
std::uint32_t Le32(const unsigned char* p) { return Le24(p) | std::uint32_t(p[3]) << 24; }
std::uint32_t Be16(const unsigned char* p) { return p[0] << 8 | p[1]; }
std::uint32_t Be32(const unsigned char* p) { return Be16(p) << 16 | Be16(p + 2); }

std::optional<PictureHeader> Sized(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    PictureHeader header;
    header.size = {width, height};
    return header;
}

// Orientations 5 to 8 turn the picture by a quarter, so the decoded picture has its sides swapped.
bool TurnsQuarter(std::uint32_t orientation)
{
    return orientation >= 5 && orientation <= 8;
}

void TurnIf(bool turned, PictureHeader& header)
{
    if (turned)
        std::swap(header.size.width, header.size.height);
}

// `count` bytes from `offset`; none when the stream ends first.
std::optional<Bytes> ReadAt(std::istream& in, std::uint64_t offset, std::size_t count)
{
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    Bytes bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(in.gcount()) != count)
        return std::nullopt;
    return bytes;
}

// An Exif block (a TIFF header and its first directory) read as the decoder reads it: little-endian
// after "II", big-endian after anything else, and the orientation tag's value is the 16-bit number at
// the start of its value field, whatever type the entry states.
bool ExifTurnsQuarter(const unsigned char* block, std::size_t size)
{
    if (size < 8)
        return false;
    const bool little = block[0] == 'I' && block[1] == 'I';
    auto u16 = [little](const unsigned char* p) { return little ? Le16(p) : Be16(p); };
    auto u32 = [little](const unsigned char* p) { return little ? Le32(p) : Be32(p); };
    if (u16(block + 2) != 42)
        return false;
    const std::uint64_t directory = u32(block + 4);
    if (directory + 2 > size)
        return false;
    const std::uint64_t entries = u16(block + directory);
    for (std::uint64_t i = 0, at = directory + 2; i < entries && at + 12 <= size; ++i, at += 12) {
        if (u16(block + at) == kOrientationTag)
            return TurnsQuarter(u16(block + at + 8));
    }
    return false;
}

using Reader = std::optional<PictureHeader> (*)(std::istream& in, const Bytes& head);

// The chunks after the header chunk: the first eXIf wherever it lies (the decoder applies one even
// after the picture data), and whether the header chunk comes again.
std::optional<PictureHeader> Png(std::istream& in, const Bytes& head)
{
    // Signature, then the first chunk: length, "IHDR", width, height (big-endian).
    if (head.size() < 24 || std::string_view(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR")
        return std::nullopt;
    std::optional<PictureHeader> header = Sized(Be32(&head[16]), Be32(&head[20]));
    if (!header)
        return std::nullopt;
    bool exifSeen = false;
    std::uint64_t offset = 8 + 12 + Be32(&head[8]);
    for (int chunk = 1; chunk < kMaxPngChunks; ++chunk) {
        const std::optional<Bytes> chunkHeader = ReadAt(in, offset, 8);
        if (!chunkHeader)
            break;
        const std::uint32_t length = Be32(chunkHeader->data());
        const std::string_view type(reinterpret_cast<const char*>(chunkHeader->data() + 4), 4);
        if (type == "IEND")
            break;
        if (type == "IHDR")
            header->sizeRepeated = true;
        if (type == "eXIf" && !exifSeen) {
            exifSeen = true;
            // The PNG library refuses a block without a proper byte-order mark.
            const std::optional<Bytes> block =
                length <= kMaxPngExifBytes ? ReadAt(in, offset + 8, length) : std::nullopt;
            const bool marked = block && block->size() >= 2 && (*block)[0] == (*block)[1]
                                && ((*block)[0] == 'I' || (*block)[0] == 'M');
            TurnIf(marked && ExifTurnsQuarter(block->data(), block->size()), *header);
        }
        offset += 12 + static_cast<std::uint64_t>(length);
    }
    return header;
}

std::optional<PictureHeader> Bmp(std::istream&, const Bytes& head)
{
    if (head.size() < 26)
        return std::nullopt;
    if (Le32(&head[14]) == 12)  // OS/2 core header: 16-bit sides
        return Sized(Le16(&head[18]), Le16(&head[20]));
    // A negative height marks rows stored top-down.
    const auto height = static_cast<std::int32_t>(Le32(&head[22]));
    return Sized(static_cast<std::int32_t>(Le32(&head[18])), std::abs(static_cast<std::int64_t>(height)));
}

std::optional<PictureHeader> Gif(std::istream&, const Bytes& head)
{
    if (head.size() < 10)
        return std::nullopt;
    return Sized(Le16(&head[6]), Le16(&head[8]));
}

// A stream's bytes in order, read a block at a time: a JPEG's scans are walked to their end.
class ByteSource {
public:
    ByteSource(std::istream& in, std::uint64_t offset) : m_buffer(in.rdbuf()), m_offset(offset)
    {
        m_ended = !m_buffer || !seek(offset);
    }

    std::uint64_t offset() const { return m_offset; }

    int get()
    {
        if (m_next == m_end && !refill())
            return EOF;
        ++m_offset;
        return static_cast<unsigned char>(m_block[m_next++]);
    }

    void skip(std::uint64_t count)
    {
        if (count <= m_end - m_next) {
            m_next += count;
            m_offset += count;
            return;
        }
        m_offset += count;
        m_next = m_end = 0;
        m_ended = m_ended || !seek(m_offset);
    }

    // `count` bytes; none when the stream ends first.
    std::optional<Bytes> read(std::size_t count)
    {
        Bytes bytes(count);
        for (unsigned char& byte : bytes) {
            const int c = get();
            if (c == EOF)
                return std::nullopt;
            byte = static_cast<unsigned char>(c);
        }
        return bytes;
    }

    // Past the next 0xFF byte; false when the stream ends, or `limit` is passed, first.
    bool skipPastFF(std::uint64_t limit)
    {
        while (m_offset < limit) {
            if (m_next == m_end && !refill())
                return false;
            const char* start = m_block.data() + m_next;
            const auto* ff = static_cast<const char*>(std::memchr(start, 0xFF, m_end - m_next));
            const std::size_t taken = ff ? static_cast<std::size_t>(ff - start) + 1 : m_end - m_next;
            m_next += taken;
            m_offset += taken;
            if (ff)
                return true;
        }
        return false;
    }

private:
    bool seek(std::uint64_t offset)
    {
        const auto to = static_cast<std::streamoff>(offset);
        return m_buffer->pubseekpos(to, std::ios::in) == std::streampos(to);
    }

    bool refill()
    {
        if (m_ended)
            return false;
        m_next = 0;
        m_end = static_cast<std::size_t>(std::max<std::streamsize>(0, m_buffer->sgetn(m_block.data(), m_block.size())));
        m_ended = m_end == 0;
        return !m_ended;
    }

    std::streambuf* m_buffer;
    std::uint64_t m_offset;  // of the next byte
    std::array<char, 1 << 16> m_block{};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
    bool m_ended = false;
};

// The next marker the way the decoder finds one: bytes before a marker are skipped, fill bytes 0xFF
// swallowed, and 0xFF 0x00 (a stuffed data byte) is no marker. EOF when none comes before `limit`.
int NextJpegMarker(ByteSource& source, std::uint64_t limit)
{
    for (;;) {
        if (!source.skipPastFF(limit))
            return EOF;
        int c = source.get();
        while (c == 0xFF)
            c = source.get();
        if (c != 0)
            return c;
    }
}

bool IsJpegFrameHeader(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The markers the decoder knows; at any other it fails, so nothing after one counts.
bool IsKnownJpegMarker(int marker)
{
    return marker == 0x01 || (marker >= 0xC0 && marker <= 0xDD && marker != 0xC8) || (marker >= 0xE0 && marker <= 0xEF)
           || marker == 0xFE;
}

// The first frame header (SOFn) gives the sides; the first APP1 segment before the scan, read as an
// Exif block after its six-byte name whatever the name says, may turn them, as it does in the decoder.
// A progressive picture's scans are counted to the end of the file: the decoder makes a pass over the
// whole picture for each, however few bytes it holds. Segments are walked as the decoder walks them:
// a length below 2 is passed over alone, any other jumped over.
std::optional<PictureHeader> Jpeg(std::istream& in, const Bytes&)
{
    constexpr std::size_t kExifNameBytes = 6;
    constexpr std::size_t kFrameFields = 5;  // precision, height, width
    ByteSource source(in, 2);
    std::optional<PictureHeader> header;
    bool progressive = false;
    bool app1Seen = false;
    bool turned = false;
    std::int64_t scans = 0;
    for (;;) {
        const std::uint64_t limit = scans > 0 ? std::numeric_limits<std::uint64_t>::max() : kMaxJpegScan;
        const int marker = NextJpegMarker(source, limit);
        if (marker == EOF || marker == 0xD8 || marker == 0xD9 || !IsKnownJpegMarker(marker))
            break;  // end of the file or image, or where the decoder fails
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment
        const std::optional<Bytes> lengthBytes = source.read(2);
        if (!lengthBytes)
            break;
        const std::uint32_t length = Be16(lengthBytes->data());
        std::uint64_t rest = length >= 2 ? length - 2 : 0;
        if (IsJpegFrameHeader(marker)) {
            if (header) {
                header->sizeRepeated = true;
                break;
            }
            const std::optional<Bytes> frame = source.read(kFrameFields);
            if (!frame || rest < kFrameFields)
                return std::nullopt;
            header = Sized(Be16(&(*frame)[3]), Be16(&(*frame)[1]));
            if (!header)
                return std::nullopt;
            progressive = (marker & 0x03) == 0x02;
            rest -= kFrameFields;
        } else if (marker == 0xDA) {
            if (!header)
                break;
            ++scans;
            if (!progressive)
                break;
        } else if (marker == 0xE1 && !app1Seen && scans == 0) {
            app1Seen = true;
            const std::optional<Bytes> segment = source.read(rest);
            turned = segment && segment->size() > kExifNameBytes
                     && ExifTurnsQuarter(segment->data() + kExifNameBytes, segment->size() - kExifNameBytes);
            rest = 0;
        }
        source.skip(rest);
    }
    if (!header)
        return std::nullopt;
    header->scans = std::max<std::int64_t>(1, scans);
    TurnIf(turned, *header);
    return header;
}

// The first directory: ImageWidth (256), ImageLength (257), Orientation (274), TileWidth (322) and
// TileLength (323). Of a tag named twice the decoder keeps the first entry.
std::optional<PictureHeader> Tiff(std::istream& in, const Bytes& head)
{
    enum Field { kWidth, kLength, kOrientation, kTileWidth, kTileLength, kFieldCount };
    constexpr std::array<std::uint32_t, kFieldCount> kTags{256, 257, kOrientationTag, 322, 323};
    if (head.size() < 8)
        return std::nullopt;
    const bool little = head[0] == 'I';
    auto u16 = [little](const unsigned char* p) { return little ? Le16(p) : Be16(p); };
    auto u32 = [little](const unsigned char* p) { return little ? Le32(p) : Be32(p); };
    const std::uint64_t directory = u32(&head[4]);
    const std::optional<Bytes> count = ReadAt(in, directory, 2);
    if (!count)
        return std::nullopt;
    const int entries = static_cast<int>(u16(count->data()));
    if (entries > kMaxTiffEntries)
        return std::nullopt;
    const std::optional<Bytes> table = ReadAt(in, directory + 2, static_cast<std::size_t>(entries) * 12);
    if (!table)
        return std::nullopt;
    std::array<std::optional<std::int64_t>, kFieldCount> values;
    std::array<bool, kFieldCount> named{};
    bool repeated = false;
    for (int i = 0; i < entries; ++i) {
        const unsigned char* entry = &(*table)[static_cast<std::size_t>(i) * 12];
        const auto tag = std::find(kTags.begin(), kTags.end(), u16(entry));
        if (tag == kTags.end())
            continue;
        const auto field = static_cast<std::size_t>(tag - kTags.begin());
        repeated = repeated || named[field];
        if (named[field])
            continue;
        named[field] = true;
        const std::uint32_t type = u16(entry + 2);
        if (type == 3 || type == 4)  // SHORT or LONG
            values[field] = type == 3 ? u16(entry + 8) : u32(entry + 8);
    }
    std::optional<PictureHeader> header = Sized(values[kWidth].value_or(0), values[kLength].value_or(0));
    if (!header)
        return std::nullopt;
    header->sizeRepeated = repeated;
    if (values[kTileWidth] && values[kTileLength])
        header->tile = {*values[kTileWidth], *values[kTileLength]};
    TurnIf(TurnsQuarter(static_cast<std::uint32_t>(values[kOrientation].value_or(1))), *header);
    return header;
}

std::optional<PictureHeader> Webp(std::istream&, const Bytes& head)
{
    if (head.size() < 30 || std::string_view(reinterpret_cast<const char*>(&head[8]), 4) != "WEBP")
        return std::nullopt;
    const std::string_view chunk(reinterpret_cast<const char*>(&head[12]), 4);
    const unsigned char* data = &head[20];
    if (chunk == "VP8X")  // extended: the canvas size, minus one, 24 bits each
        return Sized(Le24(data + 4) + 1, Le24(data + 7) + 1);
    if (chunk == "VP8L" && data[0] == 0x2F) {  // lossless: 14 bits each, minus one
        const std::uint32_t bits = Le32(data + 1);
        return Sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (chunk == "VP8 " && data[3] == 0x9D && data[4] == 0x01 && data[5] == 0x2A)  // lossy key frame
        return Sized(Le16(data + 6) & 0x3FFF, Le16(data + 8) & 0x3FFF);
    return std::nullopt;
}

// "P1".."P6", then width and height in decimal, with blanks and "#" comments between the fields.
std::optional<PictureHeader> Pnm(std::istream& in, const Bytes&)
{
    constexpr int kMaxDigits = 10;
    in.clear();
    in.seekg(2);
    auto number = [&in]() -> std::optional<std::int64_t> {
        int c = in.get();
        while (c == '#' || std::isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != '\r' && c != EOF)
                    c = in.get();
            c = in.get();
        }
        std::int64_t value = 0;
        int digits = 0;
        for (; c >= '0' && c <= '9'; c = in.get()) {
            if (++digits > kMaxDigits)
                return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (digits == 0)
            return std::nullopt;
        return value;
    };
    const std::optional<std::int64_t> width = number();
    const std::optional<std::int64_t> height = width ? number() : std::nullopt;
    if (!height)
        return std::nullopt;
    return Sized(*width, *height);
}

struct HeaderFormat {
    std::string_view magic;
    Reader read;
};

constexpr HeaderFormat kFormats[] = {
    {{"\x89PNG\r\n\x1A\n", 8}, Png},
    {{"\xFF\xD8", 2}, Jpeg},
    {"BM", Bmp},
    {"GIF87a", Gif},
    {"GIF89a", Gif},
    {{"II*\0", 4}, Tiff},
    {{"MM\0*", 4}, Tiff},
    {"RIFF", Webp},
    {"P1", Pnm},
    {"P2", Pnm},
    {"P3", Pnm},
    {"P4", Pnm},
    {"P5", Pnm},
    {"P6", Pnm},
};

} // namespace

std::optional<PictureHeader> ReadPictureHeader(std::istream& in)
{
    Bytes head(kHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::string_view start(reinterpret_cast<const char*>(head.data()), head.size());
    for (const HeaderFormat& format : kFormats) {
        if (start.substr(0, format.magic.size()) == format.magic)
            return format.read(in, head);
    }
    return std::nullopt;
}

std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return ReadPictureHeader(in);
}

} // namespace qmk
