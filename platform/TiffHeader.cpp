// The header of a TIFF as libtiff reads its first directory for the image library: its size, its
// orientation, its strips or tiles and what the decoder holds while it decodes them.
#include "ExifOrientation.h"
#include "PictureHeaderReaders.h"

#include <algorithm>
#include <array>

namespace qmk::picture_header {
namespace {

// No picture's first directory has more entries; one that has is not read.
constexpr int kMaxEntries = 4096;
constexpr std::size_t kEntryBytes = 12;

// The bytes of one value of each field type, by type number; 0 for a type the decoder skips.
constexpr std::array<std::uint32_t, 19> kTypeBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};

// A directory's entries in the file's byte order.
class Directory {
public:
    Directory(const PictureBytes& file, bool little) : m_file(file), m_little(little) {}

    std::uint32_t u16(const unsigned char* p) const { return m_little ? Le16(p) : Be16(p); }
    std::uint32_t u32(const unsigned char* p) const { return m_little ? Le32(p) : Be32(p); }

    std::uint32_t tag(const unsigned char* entry) const { return u16(entry); }
    std::uint32_t type(const unsigned char* entry) const { return u16(entry + 2); }
    std::uint64_t count(const unsigned char* entry) const { return u32(entry + 4); }
    std::uint32_t typeBytes(const unsigned char* entry) const
    {
        return type(entry) < kTypeBytes.size() ? kTypeBytes[type(entry)] : 0;
    }

    // A SHORT or LONG, or the first of several (per sample) that do not fit in the entry; none for
    // any other type.
    std::optional<std::uint64_t> shortOrLong(const unsigned char* entry) const
    {
        const bool inEntry = Product({count(entry), typeBytes(entry)}) <= 4;
        const std::optional<ByteVector> first = inEntry ? std::nullopt : m_file.read(u32(entry + 8), 4);
        const unsigned char* value = inEntry ? entry + 8 : first ? first->data() : nullptr;
        if (!value || (type(entry) != 3 && type(entry) != 4))
            return std::nullopt;
        return type(entry) == 3 ? u16(value) : u32(value);
    }

private:
    const PictureBytes& m_file;
    bool m_little;
};

// What the decoder spends on a TIFF's first directory besides the picture it returns, as the image
// library reads it: each strip (or tile) decoded whole, then turned into 32-bit colour in a buffer of
// its full rows per strip, one call each with its own set-up. The library cuts a single uncompressed
// strip into strips of about 8 KB first.
void CountPieces(std::int64_t width, std::int64_t length, std::int64_t bits, std::int64_t samples,
                 std::optional<std::int64_t> rowsPerStrip, bool compressed, bool planar, std::optional<PictureSize> tile,
                 PictureHeader& header)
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

} // namespace

// The first directory: ImageWidth (256), ImageLength (257), Orientation (274), TileWidth (322) and
// TileLength (323), and for the cost BitsPerSample (258), Compression (259), SamplesPerPixel (277),
// RowsPerStrip (278) and PlanarConfiguration (284). Of a tag named twice the decoder keeps the first
// entry. The decoder reads and keeps the values of every entry.
std::optional<PictureHeader> ReadTiffHeader(const PictureBytes& file, const ByteVector& head, Depth depth)
{
    enum Field {
        kWidth, kLength, kOrientation, kTileWidth, kTileLength,  // the ones that make the size
        kBits, kCompression, kSamples, kRowsPerStrip, kPlanar, kFieldCount
    };
    constexpr std::array<std::uint32_t, kFieldCount> kTags{256, 257, 274, 322, 323, 258, 259, 277, 278, 284};
    if (head.size() < 8)
        return std::nullopt;
    const Directory directory(file, head[0] == 'I');
    const std::uint64_t start = directory.u32(&head[4]);
    const std::optional<ByteVector> count = file.read(start, 2);
    if (!count)
        return std::nullopt;
    const auto entries = static_cast<int>(directory.u16(count->data()));
    if (entries > kMaxEntries)
        return std::nullopt;
    const std::optional<ByteVector> table = file.read(start + 2, static_cast<std::size_t>(entries) * kEntryBytes);
    if (!table)
        return std::nullopt;
    std::array<std::optional<std::int64_t>, kFieldCount> values;
    std::array<bool, kFieldCount> named{};
    bool repeated = false;
    std::int64_t tagBytes = 0;
    for (int i = 0; i < entries; ++i) {
        const unsigned char* entry = &(*table)[static_cast<std::size_t>(i) * kEntryBytes];
        tagBytes += Product({directory.count(entry), directory.typeBytes(entry)});
        const auto tag = std::find(kTags.begin(), kTags.end(), directory.tag(entry));
        if (tag == kTags.end())
            continue;
        const auto field = static_cast<std::size_t>(tag - kTags.begin());
        repeated = repeated || (named[field] && field < kBits);
        if (named[field])
            continue;
        named[field] = true;
        if (const std::optional<std::uint64_t> value = directory.shortOrLong(entry))
            values[field] = static_cast<std::int64_t>(*value);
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
        CountPieces(width, length, values[kBits].value_or(1), std::max<std::int64_t>(1, values[kSamples].value_or(1)),
                    values[kRowsPerStrip], values[kCompression].value_or(1) != 1, values[kPlanar].value_or(1) == 2, tile,
                    *header);
    }
    TurnIf(OrientationTurnsQuarter(static_cast<std::uint64_t>(values[kOrientation].value_or(1))), *header);
    return header;
}

} // namespace qmk::picture_header
