// The pixel size a picture file declares in its header, read without decoding the picture.
#include "PictureHeader.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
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

std::optional<PictureSize> Sized(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return PictureSize{width, height};
}

// Orientations 5 to 8 turn the picture by a quarter, so the decoded picture has its sides swapped.
bool TurnsQuarter(std::uint32_t orientation)
{
    return orientation >= 5 && orientation <= 8;
}

std::optional<PictureSize> TurnedIf(bool turned, std::optional<PictureSize> size)
{
    if (size && turned)
        std::swap(size->width, size->height);
    return size;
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

using Reader = std::optional<PictureSize> (*)(std::istream& in, const Bytes& head);

// The first eXIf chunk wherever it lies: the decoder applies one even after the picture data.
bool PngExifTurnsQuarter(std::istream& in)
{
    std::uint64_t offset = 8;
    for (int chunk = 0; chunk < kMaxPngChunks; ++chunk) {
        const std::optional<Bytes> header = ReadAt(in, offset, 8);
        if (!header)
            return false;
        const std::uint32_t length = Be32(header->data());
        const std::string_view type(reinterpret_cast<const char*>(header->data() + 4), 4);
        if (type == "IEND")
            return false;
        if (type == "eXIf") {
            // The PNG library refuses a block without a proper byte-order mark.
            const std::optional<Bytes> block = length <= kMaxPngExifBytes ? ReadAt(in, offset + 8, length) : std::nullopt;
            const bool marked = block && block->size() >= 2 && (*block)[0] == (*block)[1]
                                && ((*block)[0] == 'I' || (*block)[0] == 'M');
            return marked && ExifTurnsQuarter(block->data(), block->size());
        }
        offset += 12 + static_cast<std::uint64_t>(length);
    }
    return false;
}

std::optional<PictureSize> Png(std::istream& in, const Bytes& head)
{
    // Signature, then the first chunk: length, "IHDR", width, height (big-endian).
    if (head.size() < 24 || std::string_view(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR")
        return std::nullopt;
    const std::optional<PictureSize> size = Sized(Be32(&head[16]), Be32(&head[20]));
    return size ? TurnedIf(PngExifTurnsQuarter(in), size) : std::nullopt;
}

std::optional<PictureSize> Bmp(std::istream&, const Bytes& head)
{
    if (head.size() < 26)
        return std::nullopt;
    if (Le32(&head[14]) == 12)  // OS/2 core header: 16-bit sides
        return Sized(Le16(&head[18]), Le16(&head[20]));
    // A negative height marks rows stored top-down.
    const auto height = static_cast<std::int32_t>(Le32(&head[22]));
    return Sized(static_cast<std::int32_t>(Le32(&head[18])), std::abs(static_cast<std::int64_t>(height)));
}

std::optional<PictureSize> Gif(std::istream&, const Bytes& head)
{
    if (head.size() < 10)
        return std::nullopt;
    return Sized(Le16(&head[6]), Le16(&head[8]));
}

// The first frame header (SOFn) gives the sides; the first APP1 segment before the scan, read as an
// Exif block after its six-byte name whatever the name says, may turn them, as it does in the decoder.
// Segments are found the way the decoder finds them: bytes before a marker are skipped, fill bytes
// 0xFF ignored, segments with a length jumped over.
std::optional<PictureSize> Jpeg(std::istream& in, const Bytes&)
{
    constexpr std::size_t kExifNameBytes = 6;
    in.clear();
    in.seekg(2);
    std::uint64_t offset = 2;
    auto next = [&]() -> int {
        ++offset;
        return in.get();
    };
    std::optional<PictureSize> size;
    bool app1Seen = false;
    bool turned = false;
    while (offset < kMaxJpegScan) {
        int c = next();
        while (c != 0xFF && c != EOF && offset < kMaxJpegScan)
            c = next();
        while (c == 0xFF)
            c = next();
        if (c == EOF || offset >= kMaxJpegScan)
            break;
        const int marker = c;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;  // markers without a segment
        if (marker == 0xD9 || marker == 0xDA)
            break;  // end of image or start of scan
        const std::optional<Bytes> length = ReadAt(in, offset, 2);
        if (!length || Be16(length->data()) < 2)
            break;
        const std::uint32_t segmentBytes = Be16(length->data());
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader && !size) {
            // Length, precision, height, width.
            const std::optional<Bytes> frame = ReadAt(in, offset, 7);
            if (!frame)
                return std::nullopt;
            size = Sized(Be16(&(*frame)[5]), Be16(&(*frame)[3]));
            if (!size)
                return std::nullopt;
        } else if (marker == 0xE1 && !app1Seen) {
            app1Seen = true;
            const std::optional<Bytes> segment = ReadAt(in, offset + 2, segmentBytes - 2);
            turned = segment && segment->size() > kExifNameBytes
                     && ExifTurnsQuarter(segment->data() + kExifNameBytes, segment->size() - kExifNameBytes);
        }
        offset += segmentBytes;
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
    }
    return TurnedIf(turned, size);
}

// ImageWidth (256) and ImageLength (257) of the first directory, swapped by its Orientation (274).
std::optional<PictureSize> Tiff(std::istream& in, const Bytes& head)
{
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
    std::int64_t width = 0, height = 0;
    bool turned = false;
    for (int i = 0; i < entries; ++i) {
        const unsigned char* entry = &(*table)[static_cast<std::size_t>(i) * 12];
        if (u16(entry) == kOrientationTag)
            turned = TurnsQuarter(u16(entry + 8));
        const std::uint32_t type = u16(entry + 2);
        if (type != 3 && type != 4)
            continue;  // sides are SHORT or LONG
        const std::int64_t value = type == 3 ? u16(entry + 8) : u32(entry + 8);
        if (u16(entry) == 256)
            width = value;
        else if (u16(entry) == 257)
            height = value;
    }
    return TurnedIf(turned, Sized(width, height));
}

std::optional<PictureSize> Webp(std::istream&, const Bytes& head)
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
std::optional<PictureSize> Pnm(std::istream& in, const Bytes&)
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

std::optional<PictureSize> ReadPictureHeaderSize(std::istream& in)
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

std::optional<PictureSize> ReadPictureHeaderSize(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return ReadPictureHeaderSize(in);
}

} // namespace qmk
