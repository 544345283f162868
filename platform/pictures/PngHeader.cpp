// The header of a PNG as the PNG library reads it for the image library: its size, its Exif
// orientation and what the decoder keeps of its side chunks.
#include "ExifOrientation.h"
#include "PictureHeaderReaders.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace qmk::picture_header {
namespace {

// The chunk walk stops here. A picture of 512 MB in the usual 8 KB data chunks has as many, and a
// walk that gets this far without reaching the end leaves what follows unknown.
constexpr int kMaxPngChunks = 1 << 16;
// The decoder's own limit for an ancillary chunk, and for what it inflates of one.
constexpr std::uint32_t kMaxPngChunkBytes = 8'000'000;
constexpr std::int64_t kMaxPngChunkInflated = 8'000'000;
// Length, type, and after the data its checksum.
constexpr std::uint64_t kChunkFrameBytes = 12;
// Inflating holds zlib's state and its 32 KB window.
constexpr std::int64_t kInflateBytes = 48 << 10;
// A row after the decoder's conversions has at most 8 bytes a pixel (16-bit colour with alpha).
constexpr std::int64_t kMaxRowPixelBytes = 8;

// The bytes the zlib stream of `length` bytes at `offset` inflates to, counted a block at a time
// without keeping them, and no further than `limit`.
std::int64_t InflatedBytes(const PictureBytes& file, std::uint64_t offset, std::uint64_t length, std::int64_t limit)
{
    constexpr std::size_t kBlock = 1 << 16;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    ByteVector input(kBlock);
    ByteVector output(kBlock);
    std::int64_t inflated = 0;
    int status = Z_OK;
    while (status == Z_OK && inflated < limit && length > 0) {
        const std::size_t got = file.readSome(offset, input.data(), std::min<std::uint64_t>(length, kBlock));
        if (got == 0)
            break;
        offset += got;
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
std::optional<std::size_t> CompressedStart(std::string_view type, const ByteVector& start)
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
void CountSideChunk(const PictureBytes& file, std::string_view type, std::uint64_t data, std::uint32_t length,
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
    const std::optional<ByteVector> start = file.read(data, std::min<std::size_t>(length, kMaxFieldBytes));
    const std::optional<std::size_t> compressed = start ? CompressedStart(type, *start) : std::nullopt;
    if (!compressed) {
        header.workBytes += length;
        return;
    }
    if (*compressed < length && limit > 0) {
        header.sideBytes +=
            InflatedBytes(file, data + *compressed, length - *compressed, std::min(limit, kMaxPngChunkInflated));
    }
}

// The Exif block of an eXIf chunk; none where the PNG library refuses it (too long, or without a
// proper byte-order mark).
std::optional<ByteVector> ExifBlock(const PictureBytes& file, std::uint64_t data, std::uint32_t length)
{
    std::optional<ByteVector> block = length <= kMaxPngChunkBytes ? file.read(data, length) : std::nullopt;
    if (!block || block->size() < 2 || (*block)[0] != (*block)[1] || ((*block)[0] != 'I' && (*block)[0] != 'M'))
        return std::nullopt;
    return block;
}

// The rows the decoder works on: a pointer to each row of the picture, the row read and the one
// before it, and the inflater of the picture data.
std::int64_t RowBytes(const PictureSize& size)
{
    const std::int64_t row = size.width * kMaxRowPixelBytes + 1;
    return size.height * std::int64_t(sizeof(void*)) + 2 * row + kInflateBytes;
}

} // namespace

// The chunks after the header chunk: the first eXIf wherever it lies (the decoder applies one even
// after the picture data), and whether the header chunk comes again; for the cost, the side chunks
// the decoder inflates or keeps, wherever they lie (it reads the chunks after the picture data too).
std::optional<PictureHeader> ReadPngHeader(const PictureBytes& file, const ByteVector& head, Depth depth)
{
    // Signature, then the first chunk: length, "IHDR", width, height (big-endian).
    if (head.size() < 24 || Chars(&head[12], 4) != "IHDR")
        return std::nullopt;
    std::optional<PictureHeader> header = Sized(Be32(&head[16]), Be32(&head[20]));
    if (!header)
        return std::nullopt;
    bool exifSeen = false;
    bool turned = false;
    std::uint64_t offset = 8 + kChunkFrameBytes + Be32(&head[8]);
    int chunk = 1;
    for (; chunk < kMaxPngChunks; ++chunk) {
        const std::optional<ByteVector> chunkHeader = file.read(offset, 8);
        if (!chunkHeader)
            break;
        const std::uint32_t length = Be32(chunkHeader->data());
        const std::string_view type = Chars(chunkHeader->data() + 4, 4);
        if (type == "IEND")
            break;
        if (type == "IHDR")
            header->sizeRepeated = true;
        if (type == "eXIf" && !exifSeen) {
            exifSeen = true;
            const std::optional<ByteVector> block = ExifBlock(file, offset + 8, length);
            turned = block && ExifTurnsQuarter(block->data(), block->size());
            // The image library reads its own copy of the block, and keeps it while it turns the picture.
            const std::int64_t copy = block ? static_cast<std::int64_t>(block->size()) : 0;
            header->workBytes += copy;
            header->keptWhileTurning += copy;
        }
        if (depth == Depth::Cost)
            CountSideChunk(file, type, offset + 8, length, kMaxPictureSideBytes + 1 - header->sideBytes, *header);
        offset += kChunkFrameBytes + length;
    }
    header->unfinished = chunk == kMaxPngChunks;
    header->workBytes += RowBytes(header->size);
    TurnIf(turned, *header);
    return header;
}

} // namespace qmk::picture_header
