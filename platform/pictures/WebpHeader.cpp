// The header of a WebP as libwebp reads it for the image library: its size, whether it is lossless
// or has alpha, and what the decoder holds while it decodes.
#include "PictureHeaderReaders.h"

#include <string_view>

namespace qmk::picture_header {
namespace {

// The chunk walk of an extended WebP stops here: its picture chunk comes after a few side chunks
// (colour profile, animation, Exif, XMP, alpha), and a walk that gets this far without finding it
// leaves unknown what the decoder makes of it.
constexpr int kMaxChunks = 64;
// "RIFF", its size, "WEBP", then the first chunk's type and size.
constexpr std::uint64_t kFirstChunkData = 20;
constexpr std::uint64_t kExtendedHeaderBytes = 10;

// The type of the first picture chunk ("VP8 " or "VP8L") after an extended WebP's header chunk;
// empty when the file ends first, none when the walk stops at its limit first.
std::optional<std::string_view> PictureChunk(const PictureBytes& file)
{
    std::uint64_t offset = kFirstChunkData + kExtendedHeaderBytes;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        const std::optional<ByteVector> chunkHeader = file.read(offset, 8);
        if (!chunkHeader)
            return std::string_view();
        const std::string_view type = Chars(chunkHeader->data(), 4);
        if (type == "VP8 ")
            return "VP8 ";
        if (type == "VP8L")
            return "VP8L";
        offset += 8 + (Le32(chunkHeader->data() + 4) + 1ull) / 2 * 2;
    }
    return std::nullopt;
}

} // namespace

// The decoder decodes in colour (with alpha where the picture has some) and converts that to the
// picture asked for; a lossless picture is decoded whole in 32-bit pixels first, a lossy one's alpha
// into a plane of its own.
std::optional<PictureHeader> ReadWebpHeader(const PictureBytes& file, const ByteVector& head, Depth depth)
{
    constexpr std::int64_t kPixelBytes = 4;
    // The rows the lossy decoder works on, per pixel of width, and the lossless decoder's code tables.
    constexpr std::int64_t kRowBytes = 160;
    constexpr std::int64_t kLosslessTableBytes = 1 << 20;
    if (head.size() < 30 || Chars(&head[8], 4) != "WEBP")
        return std::nullopt;
    const std::string_view chunk = Chars(&head[12], 4);
    const unsigned char* data = &head[kFirstChunkData];
    std::optional<PictureHeader> header;
    bool alpha = false;
    bool lossless = chunk == "VP8L";
    if (chunk == "VP8X") {  // extended: the canvas size, minus one, 24 bits each
        header = Sized(Le24(data + 4) + 1, Le24(data + 7) + 1);
        alpha = (data[0] & 0x10) != 0;
        if (header && depth == Depth::Cost) {
            const std::optional<std::string_view> picture = PictureChunk(file);
            header->unfinished = !picture;
            lossless = picture == "VP8L";
        }
    } else if (lossless && data[0] == 0x2F) {  // lossless: 14 bits each, minus one, then the alpha bit
        const std::uint32_t bits = Le32(data + 1);
        header = Sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
        alpha = (bits >> 28 & 1) != 0;
    } else if (chunk == "VP8 " && data[3] == 0x9D && data[4] == 0x01 && data[5] == 0x2A) {  // lossy key frame
        header = Sized(Le16(data + 6) & 0x3FFF, Le16(data + 8) & 0x3FFF);
    }
    if (!header || depth == Depth::Size)
        return header;
    const std::int64_t pixels = header->size.width * header->size.height;
    header->workBytes = header->size.width * kRowBytes
                        + (lossless ? pixels * kPixelBytes + kLosslessTableBytes : alpha ? pixels : 0);
    header->wholeChannels = alpha ? 4 : 3;
    return header;
}

} // namespace qmk::picture_header
