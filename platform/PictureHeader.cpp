// What a picture file's header tells before decoding: its size and what its decoder will spend on it.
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

#include <zlib.h>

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
// The decoder's own limit for an ancillary chunk, and for what it inflates of one.
constexpr std::uint32_t kMaxPngChunkBytes = 8'000'000;
constexpr std::int64_t kMaxPngChunkInflated = 8'000'000;
constexpr std::uint32_t kOrientationTag = 0x0112;
// Products of header fields are capped here: far above any limit, far below overflow.
constexpr std::uint64_t kCountCap = std::uint64_t(1) << 50;

// How far into the file a reader goes: to the size alone, or on to what decoding will cost.
enum class Depth { Size, Cost };

std::uint32_t Le16(const unsigned char* p) { return p[0] | p[1] << 8; }
std::uint32_t Le24(const unsigned char* p) { return Le16(p) | std::uint32_t(p[2]) << 16; }
std::uint32_t Le32(const unsigned char* p) { return Le24(p) | std::uint32_t(p[3]) << 24; }
std::uint32_t Be16(const unsigned char* p) { return p[0] << 8 | p[1]; }
std::uint32_t Be32(const unsigned char* p) { return Be16(p) << 16 | Be16(p + 2); }

// The product of header fields, capped at kCountCap.
std::int64_t Product(std::initializer_list<std::uint64_t> factors)
{
    std::uint64_t product = 1;
    for (std::uint64_t factor : factors)
        product = factor != 0 && product > kCountCap / factor ? kCountCap : product * factor;
    return static_cast<std::int64_t>(std::min(product, kCountCap));
}

std::int64_t DivideRoundingUp(std::int64_t value, std::int64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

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
    header.turned = turned;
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

using Reader = std::optional<PictureHeader> (*)(std::istream& in, const Bytes& head, Depth depth);

// The bytes the zlib stream of `length` bytes at `offset` inflates to, counted a block at a time
// without keeping them, and no further than `limit`.
std::int64_t InflatedBytes(std::istream& in, std::uint64_t offset, std::uint64_t length, std::int64_t limit)
{
    constexpr std::size_t kBlock = 1 << 16;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    std::vector<unsigned char> input(kBlock);
    std::vector<unsigned char> output(kBlock);
    std::int64_t inflated = 0;
    int status = Z_OK;
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    while (status == Z_OK && inflated < limit && length > 0) {
        in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(std::min<std::uint64_t>(length, kBlock)));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        length -= got;
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            status = inflate(&stream, Z_NO_FLUSH);
            inflated += static_cast<std::int64_t>(output.size() - stream.avail_out);
        } while (status == Z_OK && stream.avail_out == 0 && inflated < limit);
    }
    inflateEnd(&stream);
    return std::min(inflated, limit);
}

// Where the compressed text of a zTXt, iTXt or iCCP chunk starts, as the decoder finds it after the
// chunk's keyword and fields; none for a chunk whose text is stored as it is.
std::optional<std::size_t> PngCompressedStart(std::string_view type, const Bytes& start)
{
    const auto zeroAfter = [&start](std::size_t from) -> std::optional<std::size_t> {
        const auto zero = std::find(start.begin() + static_cast<std::ptrdiff_t>(std::min(from, start.size())), start.end(), 0);
        if (zero == start.end())
            return std::nullopt;
        return static_cast<std::size_t>(zero - start.begin());
    };
    const std::optional<std::size_t> keywordEnd = zeroAfter(0);
    if (!keywordEnd)
        return std::nullopt;
    if (type != "iTXt")  // zTXt and iCCP: keyword, compression method
        return *keywordEnd + 2;
    const std::size_t flag = *keywordEnd + 1;
    if (flag >= start.size() || start[flag] != 1)
        return std::nullopt;
    const std::optional<std::size_t> languageEnd = zeroAfter(flag + 2);
    const std::optional<std::size_t> translationEnd = languageEnd ? zeroAfter(*languageEnd + 1) : std::nullopt;
    if (!translationEnd)
        return std::nullopt;
    return *translationEnd + 1;
}

// What the decoder keeps of a side chunk (text, colour profile, Exif, suggested palette): a compressed
// one inflated, counted no further than `limit`, in sideBytes; a stored one in workBytes.
void CountPngSideChunk(std::istream& in, std::string_view type, std::uint64_t data, std::uint32_t length,
                       std::int64_t limit, PictureHeader& header)
{
    constexpr std::array<std::string_view, 3> kStored{"tEXt", "eXIf", "sPLT"};
    constexpr std::array<std::string_view, 3> kCompressed{"zTXt", "iTXt", "iCCP"};
    // The keyword, fields and languages before a chunk's text: a keyword has at most 79 bytes.
    constexpr std::size_t kMaxFieldBytes = 1024;
    const auto isOneOf = [type](const auto& types) { return std::find(types.begin(), types.end(), type) != types.end(); };
    if (isOneOf(kStored)) {
        header.workBytes += length;
        return;
    }
    // Chunks beyond the decoder's limit are skipped unread.
    if (!isOneOf(kCompressed) || length > kMaxPngChunkBytes)
        return;
    const std::optional<Bytes> start = ReadAt(in, data, std::min<std::size_t>(length, kMaxFieldBytes));
    const std::optional<std::size_t> compressed = start ? PngCompressedStart(type, *start) : std::nullopt;
    if (!compressed) {
        header.workBytes += length;
        return;
    }
    if (*compressed < length && limit > 0) {
        header.sideBytes += InflatedBytes(in, data + *compressed, length - *compressed,
                                          std::min(limit, kMaxPngChunkInflated));
    }
}

// The chunks after the header chunk: the first eXIf wherever it lies (the decoder applies one even
// after the picture data), and whether the header chunk comes again; for the cost, the side chunks
// the decoder inflates or keeps, wherever they lie (it reads the chunks after the picture data too).
std::optional<PictureHeader> Png(std::istream& in, const Bytes& head, Depth depth)
{
    // Signature, then the first chunk: length, "IHDR", width, height (big-endian).
    if (head.size() < 24 || std::string_view(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR")
        return std::nullopt;
    std::optional<PictureHeader> header = Sized(Be32(&head[16]), Be32(&head[20]));
    if (!header)
        return std::nullopt;
    bool exifSeen = false;
    bool turned = false;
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
                length <= kMaxPngChunkBytes ? ReadAt(in, offset + 8, length) : std::nullopt;
            const bool marked = block && block->size() >= 2 && (*block)[0] == (*block)[1]
                                && ((*block)[0] == 'I' || (*block)[0] == 'M');
            turned = marked && ExifTurnsQuarter(block->data(), block->size());
        }
        if (depth == Depth::Cost)
            CountPngSideChunk(in, type, offset + 8, length, kMaxPictureSideBytes + 1 - header->sideBytes, *header);
        offset += 12 + static_cast<std::uint64_t>(length);
    }
    TurnIf(turned, *header);
    return header;
}

std::optional<PictureHeader> Bmp(std::istream&, const Bytes& head, Depth)
{
    if (head.size() < 26)
        return std::nullopt;
    if (Le32(&head[14]) == 12)  // OS/2 core header: 16-bit sides
        return Sized(Le16(&head[18]), Le16(&head[20]));
    // A negative height marks rows stored top-down.
    const auto height = static_cast<std::int32_t>(Le32(&head[22]));
    return Sized(static_cast<std::int32_t>(Le32(&head[18])), std::abs(static_cast<std::int64_t>(height)));
}

std::optional<PictureHeader> Gif(std::istream&, const Bytes& head, Depth)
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

// The sampling factors (1 to 4) of a frame's colour component.
struct JpegComponent {
    std::uint32_t horizontal = 1;
    std::uint32_t vertical = 1;
};

// The coefficients the decoder keeps of a picture it holds whole: of each component, its share of
// the picture in blocks of 8 x 8, rounded up to whole sampling units, 64 coefficients of 2 bytes each,
// and a pointer to each row of blocks.
std::int64_t JpegCoefficientBytes(std::uint32_t width, std::uint32_t height, const std::vector<JpegComponent>& components)
{
    constexpr std::int64_t kBlockBytes = 64 * 2;
    std::uint32_t most[2] = {1, 1};
    for (const JpegComponent& c : components) {
        most[0] = std::max(most[0], c.horizontal);
        most[1] = std::max(most[1], c.vertical);
    }
    const auto blocks = [](std::int64_t side, std::uint32_t sampling, std::uint32_t largest) {
        const std::int64_t count = DivideRoundingUp(side * sampling, std::int64_t(largest) * 8);
        return DivideRoundingUp(count, sampling) * sampling;
    };
    std::int64_t bytes = 0;
    for (const JpegComponent& c : components) {
        const std::int64_t rows = blocks(height, c.vertical, most[1]);
        bytes += Product({std::uint64_t(blocks(width, c.horizontal, most[0])), std::uint64_t(rows), std::uint64_t(kBlockBytes)})
                 + rows * std::int64_t(sizeof(void*));
    }
    return bytes;
}

// The rows the decoder works on at once, whatever the picture's height: of each component ten rows of
// samples per unit of vertical sampling (eight, and two of context for smooth upsampling), two
// upsampled rows of each component, and the image library's row of 4 bytes a pixel.
std::int64_t JpegRowBytes(std::int64_t width, const std::vector<JpegComponent>& components)
{
    constexpr std::int64_t kSampleRows = 10;
    constexpr std::int64_t kUpsampledRows = 2;
    constexpr std::int64_t kLibraryRowBytes = 4;
    std::uint32_t widest = 1;
    std::int64_t sampled = 0;
    for (const JpegComponent& c : components) {
        widest = std::max(widest, c.horizontal);
        sampled += std::int64_t(c.horizontal) * c.vertical;
    }
    const auto count = static_cast<std::int64_t>(components.size());
    return width * kSampleRows * sampled / widest + width * (kUpsampledRows * count + kLibraryRowBytes);
}

// The first frame header (SOFn) gives the sides and the components; the first APP1 segment before
// the scan, read as an Exif block after its six-byte name whatever the name says, may turn them, as
// it does in the image library, which keeps a copy of it.
// The decoder holds the picture whole when it is progressive or its first scan lacks a component;
// then every scan is a pass over the whole picture, however few bytes it holds, and the scans are
// counted to the end of the picture. It keeps every APP1 segment it meets, before the scans, between
// and after them, up to the end of the picture or the second scan of a picture it does not hold
// whole, where it fails. Segments are walked as the decoder walks them: a length below 2 is passed
// over alone, any other jumped over.
std::optional<PictureHeader> Jpeg(std::istream& in, const Bytes&, Depth depth)
{
    constexpr std::size_t kExifNameBytes = 6;
    constexpr std::size_t kFrameFields = 6;  // precision, height, width, component count
    constexpr std::size_t kComponentFields = 3;  // identifier, sampling, quantisation table
    // The decoder's record of each APP1 segment it keeps, besides the segment's bytes.
    constexpr std::int64_t kKeptSegmentBytes = 128;
    ByteSource source(in, 2);
    std::optional<PictureHeader> header;
    std::vector<JpegComponent> components;
    bool progressive = false;
    bool whole = false;
    bool exifRead = false;
    bool turned = false;
    std::int64_t scans = 0;
    std::int64_t keptSegments = 0;
    std::int64_t exifCopy = 0;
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
            if (rest < kFrameFields - 1)
                return std::nullopt;
            const std::optional<Bytes> frame = source.read(std::min<std::uint64_t>(rest, kFrameFields));
            if (!frame)
                return std::nullopt;
            header = Sized(Be16(&(*frame)[3]), Be16(&(*frame)[1]));
            if (!header)
                return std::nullopt;
            progressive = (marker & 0x03) == 0x02;
            rest -= frame->size();
            const std::size_t count = frame->size() == kFrameFields ? (*frame)[5] : 0;
            const std::optional<Bytes> fields = source.read(std::min<std::uint64_t>(rest, count * kComponentFields));
            for (std::size_t at = 1; fields && at < fields->size(); at += kComponentFields) {
                const std::uint32_t sampling = (*fields)[at];
                components.push_back({std::max(1u, sampling >> 4), std::max(1u, sampling & 0x0F)});
            }
            rest -= fields ? fields->size() : 0;
        } else if (marker == 0xDA) {
            if (!header || (scans > 0 && !whole))
                break;
            if (++scans == 1) {
                const std::optional<Bytes> inScan = rest > 0 ? source.read(1) : std::nullopt;
                rest -= inScan ? 1 : 0;
                whole = progressive || (inScan && (*inScan)[0] < components.size());
                if (depth == Depth::Size)
                    break;
            }
        } else if (marker == 0xE1) {
            keptSegments += kKeptSegmentBytes + static_cast<std::int64_t>(rest);
            if (!exifRead && scans == 0) {
                exifRead = true;
                const std::optional<Bytes> segment = source.read(rest);
                if (segment && segment->size() > kExifNameBytes) {
                    turned = ExifTurnsQuarter(segment->data() + kExifNameBytes, segment->size() - kExifNameBytes);
                    exifCopy = static_cast<std::int64_t>(segment->size() - kExifNameBytes);
                }
                rest = 0;
            }
        }
        source.skip(rest);
    }
    if (!header)
        return std::nullopt;
    header->scans = whole ? scans : 1;
    const auto width = static_cast<std::uint32_t>(header->size.width);
    const auto height = static_cast<std::uint32_t>(header->size.height);
    header->workBytes = keptSegments + exifCopy + JpegRowBytes(width, components)
                        + (whole ? JpegCoefficientBytes(width, height, components) : 0);
    header->keptWhileTurning = exifCopy;
    TurnIf(turned, *header);
    return header;
}

// The bytes of one value of each TIFF field type, by type number; 0 for a type the decoder skips.
constexpr std::array<std::uint32_t, 19> kTiffTypeBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};

// What the decoder spends on a TIFF's first directory besides the picture it returns, as the image
// library reads it: each strip (or tile) decoded whole, then turned into 32-bit colour in a buffer of
// its full rows per strip, one call each with its own set-up. The library cuts a single uncompressed
// strip into strips of about 8 KB first.
void CountTiffPieces(std::int64_t width, std::int64_t length, std::int64_t bits, std::int64_t samples,
                     std::optional<std::int64_t> rowsPerStrip, bool compressed, bool planar,
                     std::optional<PictureSize> tile, PictureHeader& header)
{
    constexpr std::int64_t kChoppedStripBytes = 8192;
    constexpr std::int64_t kStripPointerBytes = 2 * 8;  // an offset and a byte count, each widened to 64 bits
    constexpr std::int64_t kColourBytes = 4;
    const std::int64_t pieceWidth = tile ? tile->width : width;
    const std::int64_t rowBytes = DivideRoundingUp(Product({std::uint64_t(pieceWidth), std::uint64_t(samples), std::uint64_t(bits)}), 8);
    std::int64_t pieceRows = tile ? tile->height : length;
    if (!tile && rowsPerStrip && *rowsPerStrip > 0 && *rowsPerStrip != 0xFFFFFFFF)
        pieceRows = *rowsPerStrip;
    if (!tile && !compressed && !planar && pieceRows >= length)
        pieceRows = std::min(pieceRows, std::max<std::int64_t>(1, kChoppedStripBytes / std::max<std::int64_t>(1, rowBytes)));
    header.pieces = Product({std::uint64_t(DivideRoundingUp(length, pieceRows)), std::uint64_t(DivideRoundingUp(width, pieceWidth))});
    const std::int64_t decodedRows = tile ? pieceRows : std::min(pieceRows, length);
    header.workBytes += Product({std::uint64_t(decodedRows), std::uint64_t(rowBytes)})
                        + Product({std::uint64_t(pieceWidth), std::uint64_t(pieceRows), kColourBytes})
                        + Product({std::uint64_t(header.pieces), std::uint64_t(planar ? samples : 1), kStripPointerBytes});
}

// The first directory: ImageWidth (256), ImageLength (257), Orientation (274), TileWidth (322) and
// TileLength (323), and for the cost BitsPerSample (258), Compression (259), SamplesPerPixel (277),
// RowsPerStrip (278) and PlanarConfiguration (284). Of a tag named twice the decoder keeps the first
// entry. The decoder reads and keeps the values of every entry.
std::optional<PictureHeader> Tiff(std::istream& in, const Bytes& head, Depth depth)
{
    enum Field {
        kWidth, kLength, kOrientation, kTileWidth, kTileLength,  // the ones that make the size
        kBits, kCompression, kSamples, kRowsPerStrip, kPlanar, kFieldCount
    };
    constexpr std::array<std::uint32_t, kFieldCount> kTags{256, 257, kOrientationTag, 322, 323, 258, 259, 277, 278, 284};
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
    std::int64_t tagBytes = 0;
    for (int i = 0; i < entries; ++i) {
        const unsigned char* entry = &(*table)[static_cast<std::size_t>(i) * 12];
        const std::uint32_t type = u16(entry + 2);
        const std::uint32_t valueBytes = type < kTiffTypeBytes.size() ? kTiffTypeBytes[type] : 0;
        tagBytes += Product({u32(entry + 4), valueBytes});
        const auto tag = std::find(kTags.begin(), kTags.end(), u16(entry));
        if (tag == kTags.end())
            continue;
        const auto field = static_cast<std::size_t>(tag - kTags.begin());
        repeated = repeated || (named[field] && field < kBits);
        if (named[field])
            continue;
        named[field] = true;
        // A SHORT or LONG, or the first of several (per sample) that do not fit in the entry.
        const bool inEntry = Product({u32(entry + 4), valueBytes}) <= 4;
        const std::optional<Bytes> first = inEntry ? std::nullopt : ReadAt(in, u32(entry + 8), 4);
        const unsigned char* value = inEntry ? entry + 8 : first ? first->data() : nullptr;
        if (value && (type == 3 || type == 4))
            values[field] = type == 3 ? u16(value) : u32(value);
    }
    const std::int64_t width = values[kWidth].value_or(0);
    const std::int64_t length = values[kLength].value_or(0);
    std::optional<PictureHeader> header = Sized(width, length);
    if (!header)
        return std::nullopt;
    header->sizeRepeated = repeated;
    std::optional<PictureSize> tile;
    if (values[kTileWidth] && values[kTileLength] && *values[kTileWidth] > 0 && *values[kTileLength] > 0)
        tile = PictureSize{*values[kTileWidth], *values[kTileLength]};
    if (tile)
        header->tile = *tile;
    if (depth == Depth::Cost) {
        header->workBytes = tagBytes;
        // A bilevel picture needs no BitsPerSample; uncompressed, one sample and samples together are
        // what the decoder takes where a tag is missing.
        CountTiffPieces(width, length, values[kBits].value_or(1), std::max<std::int64_t>(1, values[kSamples].value_or(1)),
                        values[kRowsPerStrip], values[kCompression].value_or(1) != 1, values[kPlanar].value_or(1) == 2,
                        tile, *header);
    }
    TurnIf(TurnsQuarter(static_cast<std::uint32_t>(values[kOrientation].value_or(1))), *header);
    return header;
}

// The first picture chunk ("VP8 " or "VP8L") after an extended WebP's header chunk; empty when none
// comes within the first chunks.
std::string WebpPictureChunk(std::istream& in)
{
    constexpr int kMaxChunks = 64;
    std::uint64_t offset = 12 + 8 + 10;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        const std::optional<Bytes> chunkHeader = ReadAt(in, offset, 8);
        if (!chunkHeader)
            break;
        std::string type(chunkHeader->begin(), chunkHeader->begin() + 4);
        if (type == "VP8 " || type == "VP8L")
            return type;
        offset += 8 + (Le32(chunkHeader->data() + 4) + 1ull) / 2 * 2;
    }
    return {};
}

// The decoder reads the file whole, decodes it in colour (with alpha where it has some) and
// converts that to the picture asked for; a lossless picture is decoded whole in 32-bit pixels first.
std::optional<PictureHeader> Webp(std::istream& in, const Bytes& head, Depth depth)
{
    constexpr int kPixelBytes = 4;
    if (head.size() < 30 || std::string_view(reinterpret_cast<const char*>(&head[8]), 4) != "WEBP")
        return std::nullopt;
    const std::string_view chunk(reinterpret_cast<const char*>(&head[12]), 4);
    const unsigned char* data = &head[20];
    std::optional<PictureHeader> header;
    bool alpha = false;
    bool lossless = chunk == "VP8L";
    if (chunk == "VP8X") {  // extended: the canvas size, minus one, 24 bits each
        header = Sized(Le24(data + 4) + 1, Le24(data + 7) + 1);
        alpha = (data[0] & 0x10) != 0;
        lossless = depth == Depth::Cost && WebpPictureChunk(in) == "VP8L";
    } else if (lossless && data[0] == 0x2F) {  // lossless: 14 bits each, minus one, then the alpha bit
        const std::uint32_t bits = Le32(data + 1);
        header = Sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
        alpha = (bits >> 28 & 1) != 0;
    } else if (chunk == "VP8 " && data[3] == 0x9D && data[4] == 0x01 && data[5] == 0x2A) {  // lossy key frame
        header = Sized(Le16(data + 6) & 0x3FFF, Le16(data + 8) & 0x3FFF);
    }
    if (!header || depth == Depth::Size)
        return header;
    in.clear();
    in.seekg(0, std::ios::end);
    header->workBytes = std::max<std::int64_t>(0, static_cast<std::int64_t>(in.tellg()));
    if (lossless)
        header->workBytes += header->size.width * header->size.height * kPixelBytes;
    header->wholeChannels = alpha ? 4 : 3;
    return header;
}

// "P1".."P6", then width and height in decimal, with blanks and "#" comments between the fields.
std::optional<PictureHeader> Pnm(std::istream& in, const Bytes&, Depth)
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

std::optional<PictureHeader> ReadHeader(std::istream& in, Depth depth)
{
    Bytes head(kHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::string_view start(reinterpret_cast<const char*>(head.data()), head.size());
    for (const HeaderFormat& format : kFormats) {
        if (start.substr(0, format.magic.size()) == format.magic)
            return format.read(in, head, depth);
    }
    return std::nullopt;
}

std::optional<PictureHeader> ReadHeader(const std::filesystem::path& path, Depth depth)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return ReadHeader(in, depth);
}

} // namespace

std::optional<PictureHeader> ReadPictureHeader(std::istream& in)
{
    return ReadHeader(in, Depth::Cost);
}

std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& path)
{
    return ReadHeader(path, Depth::Cost);
}

std::optional<PictureSize> ReadPictureSize(const std::filesystem::path& path)
{
    const std::optional<PictureHeader> header = ReadHeader(path, Depth::Size);
    if (!header)
        return std::nullopt;
    return header->size;
}

} // namespace qmk
