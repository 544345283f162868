// The header of a JPEG as libjpeg reads it for the image library: its size, its Exif orientation,
// its scans and what the decoder holds while it decodes.
#include "JpegHeader.h"

#include "ExifOrientation.h"
#include "PictureHeaderReaders.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace qmk::picture_header {
namespace {

// The frame header and the Exif segment come before the first scan: real pictures have them within
// the first few hundred kilobytes, a phone's depth map within a few megabytes. A walk that meets no
// scan within this much stops there, and what lies beyond is unknown.
constexpr std::uint64_t kMaxBytesBeforeScan = 16u << 20;
// The decoder's record of each APP1 segment it keeps, besides the segment's bytes.
constexpr std::int64_t kKeptSegmentBytes = 128;
// "Exif\0\0" before an APP1 segment's Exif block.
constexpr std::size_t kExifNameBytes = 6;
constexpr int kApp1 = 0xE1;
constexpr int kStartOfScan = 0xDA;

// The sampling factors (1 to 4) of a frame's colour component.
struct Component {
    std::uint32_t horizontal = 1;
    std::uint32_t vertical = 1;
};

// The largest sampling of the components along each side: the picture's sampling unit.
Component LargestSampling(const std::vector<Component>& components)
{
    Component largest;
    for (const Component& c : components) {
        largest.horizontal = std::max(largest.horizontal, c.horizontal);
        largest.vertical = std::max(largest.vertical, c.vertical);
    }
    return largest;
}

// The next marker the way the decoder finds one: bytes before a marker are skipped, fill bytes 0xFF
// swallowed, and 0xFF 0x00 (a stuffed data byte) is no marker. EOF when none comes before `limit`.
int NextMarker(PictureByteStream& source, std::uint64_t limit)
{
    for (;;) {
        if (!source.skipPast(0xFF, limit))
            return EOF;
        int c = source.get();
        while (c == 0xFF)
            c = source.get();
        if (c != 0)
            return c;
    }
}

bool IsFrameHeader(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The markers the decoder knows; at any other it fails, so nothing after one counts.
bool IsKnownMarker(int marker)
{
    return marker == 0x01 || (marker >= 0xC0 && marker <= 0xDD && marker != 0xC8) || (marker >= 0xE0 && marker <= 0xEF)
           || marker == 0xFE;
}

bool HasNoSegment(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// A component's blocks of 8 x 8 along a side, rounded up to whole sampling units.
std::int64_t Blocks(std::int64_t side, std::uint32_t sampling, std::uint32_t largest)
{
    const std::int64_t count = DivideRoundingUp(side * sampling, std::int64_t(largest) * 8);
    return DivideRoundingUp(count, sampling) * sampling;
}

// The coefficients the decoder keeps of a picture it holds whole: of each component, its share of
// the picture in blocks of 64 coefficients of 2 bytes each, and a pointer to each row of blocks.
std::int64_t CoefficientBytes(std::int64_t width, std::int64_t height, const std::vector<Component>& components)
{
    constexpr std::uint64_t kBlockBytes = 64 * 2;
    const Component largest = LargestSampling(components);
    std::int64_t bytes = 0;
    for (const Component& c : components) {
        const std::int64_t rows = Blocks(height, c.vertical, largest.vertical);
        const std::int64_t columns = Blocks(width, c.horizontal, largest.horizontal);
        bytes += Product({std::uint64_t(columns), std::uint64_t(rows), kBlockBytes})
                 + rows * std::int64_t(sizeof(void*));
    }
    return bytes;
}

// The rows the decoder works on at once, whatever the picture's height: of each component ten rows of
// samples per unit of vertical sampling (eight, and two of context for smooth upsampling), two
// upsampled rows of each component, and the image library's row of 4 bytes a pixel.
std::int64_t RowBytes(std::int64_t width, const std::vector<Component>& components)
{
    constexpr std::int64_t kSampleRows = 10;
    constexpr std::int64_t kUpsampledRows = 2;
    constexpr std::int64_t kLibraryRowBytes = 4;
    std::int64_t sampled = 0;
    for (const Component& c : components)
        sampled += std::int64_t(c.horizontal) * c.vertical;
    const auto count = static_cast<std::int64_t>(components.size());
    return width * kSampleRows * sampled / LargestSampling(components).horizontal
           + width * (kUpsampledRows * count + kLibraryRowBytes);
}

// A frame header: the sides and each component's sampling.
struct Frame {
    PictureSize size;
    std::vector<Component> components;
};

// The frame header of `rest` bytes from `source`, its fields taken off `rest`; none where it is cut
// short.
std::optional<Frame> ReadFrame(PictureByteStream& source, std::uint64_t& rest)
{
    constexpr std::size_t kFrameFields = 6;  // precision, height, width, component count
    constexpr std::size_t kComponentFields = 3;  // identifier, sampling, quantisation table
    if (rest < kFrameFields - 1)
        return std::nullopt;
    const std::optional<ByteVector> fields = source.read(std::min<std::uint64_t>(rest, kFrameFields));
    if (!fields)
        return std::nullopt;
    Frame frame{{Be16(&(*fields)[3]), Be16(&(*fields)[1])}, {}};
    rest -= fields->size();
    const std::size_t count = fields->size() == kFrameFields ? (*fields)[5] : 0;
    const std::optional<ByteVector> components = source.read(std::min<std::uint64_t>(rest, count * kComponentFields));
    for (std::size_t at = 1; components && at < components->size(); at += kComponentFields) {
        const std::uint32_t sampling = (*components)[at];
        frame.components.push_back({std::max(1u, sampling >> 4), std::max(1u, sampling & 0x0F)});
    }
    rest -= components ? components->size() : 0;
    return frame;
}

} // namespace

// The first frame header (SOFn) gives the sides and the components; the first APP1 segment before
// the scan, read as an Exif block after its six-byte name whatever the name says, may turn them, as
// it does in the image library, which keeps a copy of it.
// The decoder holds the picture whole when it is progressive or its first scan lacks a component;
// then every scan is a pass over the whole picture, however few bytes it holds, and the scans are
// counted to the end of the picture. It keeps every APP1 segment it meets, before the scans, between
// and after them, up to the end of the picture or the second scan of a picture it does not hold
// whole, where it fails. Segments are walked as the decoder walks them: a length below 2 is passed
// over alone, any other jumped over.
std::optional<PictureHeader> ReadJpegHeader(const PictureBytes& file, const ByteVector&, Depth depth)
{
    PictureByteStream source(file, 2);
    std::optional<PictureHeader> header;
    std::vector<Component> components;
    bool progressive = false;
    bool whole = false;
    bool exifRead = false;
    bool turned = false;
    std::int64_t scans = 0;
    std::int64_t keptSegments = 0;
    std::int64_t exifCopy = 0;
    for (;;) {
        const std::uint64_t limit = scans > 0 ? std::numeric_limits<std::uint64_t>::max() : kMaxBytesBeforeScan;
        const int marker = NextMarker(source, limit);
        if (marker == EOF || marker == 0xD8 || marker == 0xD9 || !IsKnownMarker(marker))
            break;  // end of the file or image, or where the decoder fails
        if (HasNoSegment(marker))
            continue;
        const std::optional<ByteVector> lengthBytes = source.read(2);
        if (!lengthBytes)
            break;
        const std::uint32_t length = Be16(lengthBytes->data());
        std::uint64_t rest = length >= 2 ? length - 2 : 0;
        if (IsFrameHeader(marker)) {
            if (header) {
                header->sizeRepeated = true;
                break;
            }
            std::optional<Frame> frame = ReadFrame(source, rest);
            header = frame ? Sized(frame->size.width, frame->size.height) : std::nullopt;
            if (!header)
                return std::nullopt;
            components = std::move(frame->components);
            progressive = (marker & 0x03) == 0x02;
        } else if (marker == kStartOfScan) {
            if (!header || (scans > 0 && !whole))
                break;
            if (++scans == 1) {
                const std::optional<ByteVector> inScan = rest > 0 ? source.read(1) : std::nullopt;
                rest -= inScan ? 1 : 0;
                whole = progressive || (inScan && (*inScan)[0] < components.size());
                if (depth == Depth::Size)
                    break;
            }
        } else if (marker == kApp1) {
            keptSegments += kKeptSegmentBytes + static_cast<std::int64_t>(rest);
            if (!exifRead && scans == 0) {
                exifRead = true;
                const std::optional<ByteVector> segment = source.read(rest);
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
    header->unfinished = scans == 0 && source.offset() >= kMaxBytesBeforeScan;
    header->scans = whole ? scans : 1;
    const PictureSize stored = header->size;
    header->workBytes = keptSegments + exifCopy + RowBytes(stored.width, components)
                        + (whole ? CoefficientBytes(stored.width, stored.height, components) : 0);
    header->keptWhileTurning = exifCopy;
    TurnIf(turned, *header);
    return header;
}

} // namespace qmk::picture_header

namespace qmk {

std::optional<std::string> RefuseJpegScans(std::int64_t scans)
{
    if (scans <= kMaxPictureScans)
        return std::nullopt;
    return "JPEG图片的扫描次数（" + std::to_string(scans) + "）超过" + std::to_string(kMaxPictureScans) + "，不予处理";
}

} // namespace qmk
