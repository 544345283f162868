// The header of a TIFF as libtiff reads its first directory for the image library: its size, its
// orientation, its strips or tiles and what the decoder holds while it decodes them.
#include "TiffHeader.h"

#include "ExifOrientation.h"
#include "PictureHeaderReaders.h"
#include "TiffStructure.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace qmk::picture_header {
namespace {

// No picture's first directory has more entries; one that has is not read.
constexpr int kMaxEntries = 4096;

// A field type: the bytes of each value, and whether the decoder takes it for a number of pixels,
// rows, samples or bits, or for the orientation.
struct FieldType {
    std::uint32_t bytes = 0;
    bool integer = false;
    bool isSigned = false;
};

// By type number: BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL,
// FLOAT, DOUBLE, IFD, two unused, LONG8, SLONG8, IFD8.
constexpr std::array<FieldType, 19> kFieldTypes{{{},
                                                 {1, true, false},
                                                 {1, false, false},
                                                 {2, true, false},
                                                 {4, true, false},
                                                 {8, false, false},
                                                 {1, true, true},
                                                 {1, false, false},
                                                 {2, true, true},
                                                 {4, true, true},
                                                 {8, false, false},
                                                 {4, false, false},
                                                 {8, false, false},
                                                 {4, false, false},
                                                 {},
                                                 {},
                                                 {8, true, false},
                                                 {8, true, true},
                                                 {8, false, false}}};

FieldType TypeOf(std::uint32_t type)
{
    return type < kFieldTypes.size() ? kFieldTypes[type] : FieldType{};
}

// A directory's entries in the file's byte order.
class Directory {
public:
    Directory(const PictureBytes& file, bool little) : m_file(file), m_little(little) {}

    std::uint64_t number(const unsigned char* p, std::uint32_t bytes) const { return TiffNumber(p, bytes, m_little); }

    // The first `wanted` values of the entry as integers, as the decoder reads them; none for a type
    // that is no integer, fewer values, a negative value or values outside the file.
    std::optional<std::vector<std::uint64_t>> integers(const unsigned char* entry, std::uint64_t wanted) const
    {
        const FieldType type = typeOf(entry);
        const std::uint64_t count = this->count(entry);
        if (!type.integer || wanted > count)
            return std::nullopt;
        std::optional<ByteVector> outside;
        const unsigned char* values = entry + 8;
        if (count * type.bytes > 4) {
            outside = m_file.read(number(entry + 8, 4), static_cast<std::size_t>(wanted * type.bytes));
            if (!outside)
                return std::nullopt;
            values = outside->data();
        }
        const std::uint64_t signBit = std::uint64_t(1) << (8 * type.bytes - 1);
        std::vector<std::uint64_t> read;
        for (std::uint64_t i = 0; i < wanted; ++i) {
            read.push_back(number(values + i * type.bytes, type.bytes));
            if (type.isSigned && (read.back() & signBit) != 0)
                return std::nullopt;
        }
        return read;
    }

    // The first value of the entry as an integer, as `integers` reads it.
    std::optional<std::uint64_t> integer(const unsigned char* entry) const
    {
        const std::optional<std::vector<std::uint64_t>> first = integers(entry, 1);
        return first ? std::optional(first->front()) : std::nullopt;
    }

    std::uint32_t tag(const unsigned char* entry) const { return static_cast<std::uint32_t>(number(entry, 2)); }
    FieldType typeOf(const unsigned char* entry) const { return TypeOf(static_cast<std::uint32_t>(number(entry + 2, 2))); }
    std::uint64_t count(const unsigned char* entry) const { return number(entry + 4, 4); }

private:
    const PictureBytes& m_file;
    bool m_little;
};

// How the strips or tiles of a picture are laid out and stored.
struct Pieces {
    std::int64_t width = 0;
    std::int64_t length = 0;
    std::int64_t bits = 1;
    std::int64_t samples = 1;
    std::int64_t rowsPerStrip = 0;  // 0: all rows in one strip
    bool compressed = false;
    bool planar = false;
    std::optional<PictureSize> tile;
};

// Where a TIFF's picture is cut into strips or tiles as the image library reads them: the library
// cuts a single uncompressed strip into strips of about 8 KB first.
struct Layout {
    std::int64_t pieces = 1;
    std::int64_t pieceWidth = 0;
    std::int64_t pieceRows = 0;
    std::int64_t decodedBytes = 0;  // of one piece
};

Layout LayOut(const Pieces& p)
{
    constexpr std::int64_t kChoppedStripBytes = 8192;
    Layout layout;
    layout.pieceWidth = p.tile ? p.tile->width : p.width;
    const std::int64_t rowBytes =
        DivideRoundingUp(Product({std::uint64_t(layout.pieceWidth), std::uint64_t(p.samples), std::uint64_t(p.bits)}), 8);
    layout.pieceRows = p.tile ? p.tile->height : p.length;
    if (!p.tile && p.rowsPerStrip > 0 && p.rowsPerStrip != 0xFFFFFFFF)
        layout.pieceRows = p.rowsPerStrip;
    if (!p.tile && !p.compressed && !p.planar && layout.pieceRows >= p.length)
        layout.pieceRows = std::min(layout.pieceRows, std::max<std::int64_t>(1, kChoppedStripBytes / std::max<std::int64_t>(1, rowBytes)));
    layout.pieces = Product({std::uint64_t(DivideRoundingUp(p.length, layout.pieceRows)),
                             std::uint64_t(DivideRoundingUp(p.width, layout.pieceWidth))});
    const std::int64_t decodedRows = p.tile ? layout.pieceRows : std::min(layout.pieceRows, p.length);
    layout.decodedBytes = Product({std::uint64_t(decodedRows), std::uint64_t(rowBytes)});
    return layout;
}

// What the decoder spends on the strips (or tiles) of a TIFF besides the picture it returns, as the
// image library reads them: each strip as read (`largestRead` at most), decoded whole, then turned
// into 32-bit colour in a buffer of its full rows, one call each with its own set-up. The strip as
// read stays with the decoder until the picture is turned, with a compressed picture's codec and
// where each strip lies.
void CountPieces(const Pieces& p, const Layout& layout, std::int64_t largestRead, PictureHeader& header)
{
    constexpr std::int64_t kStripPointerBytes = 2 * 8;  // an offset and a byte count, each widened to 64 bits
    constexpr std::int64_t kColourBytes = 4;
    // A codec's tables, and the rows of the ones that decode a row at a time (fax, JPEG).
    constexpr std::int64_t kCodecBytes = 128 << 10;
    constexpr std::uint64_t kCodecRowBytes = 64;
    const std::int64_t codec = p.compressed ? kCodecBytes + Product({std::uint64_t(layout.pieceWidth), kCodecRowBytes}) : 0;
    const std::int64_t pointers =
        Product({std::uint64_t(layout.pieces), std::uint64_t(p.planar ? p.samples : 1), kStripPointerBytes});
    const std::int64_t colour = Product({std::uint64_t(layout.pieceWidth), std::uint64_t(layout.pieceRows), kColourBytes});
    header.pieces = layout.pieces;
    header.keptWhileTurning += largestRead + codec + pointers;
    header.workBytes += largestRead + codec + pointers + layout.decodedBytes + colour;
}

// The largest of the byte counts of the strips or tiles, as far as the file holds it; the file's size
// where there are more of them than any picture has.
std::int64_t LargestPieceBytes(const Directory& directory, const unsigned char* entry, std::int64_t pieces, std::uint64_t fileBytes)
{
    constexpr std::uint64_t kMaxCounts = 1 << 20;
    const std::uint64_t counted = std::min<std::uint64_t>(directory.count(entry), static_cast<std::uint64_t>(pieces));
    const std::optional<std::vector<std::uint64_t>> counts =
        counted <= kMaxCounts ? directory.integers(entry, counted) : std::nullopt;
    const std::uint64_t largest = counts && !counts->empty() ? *std::max_element(counts->begin(), counts->end()) : fileBytes;
    return static_cast<std::int64_t>(std::min(largest, fileBytes));
}

} // namespace

// The first directory: ImageWidth (256), ImageLength (257), Orientation (274), TileWidth (322) and
// TileLength (323), and for the cost BitsPerSample (258), Compression (259), SamplesPerPixel (277),
// RowsPerStrip (278), PlanarConfiguration (284) and the strips' or tiles' byte counts (279, 325).
// Of a tag named twice the decoder keeps the first entry. The decoder takes the numbers of pixels,
// rows, samples and bits and the orientation as BYTE, SHORT, LONG or LONG8, signed or not, and so
// does this reader; a picture naming one of the numbers in another type, or a negative one, is not
// read, as the decoder fails on it. The decoder reads and keeps the values of every entry.
std::optional<PictureHeader> ReadTiffHeader(const PictureBytes& file, const ByteVector& head, Depth depth)
{
    enum Field {
        kWidth, kLength, kTileWidth, kTileLength, kBits, kSamples, kRowsPerStrip,  // numbers the decoder needs
        kOrientation, kCompression, kPlanar, kStripBytes, kTileBytes, kFieldCount
    };
    constexpr std::array<std::uint32_t, kFieldCount> kTags{256, 257, 322, 323, 258, 277, 278, 274, 259, 284, 279, 325};
    // The fields that make the size the program gets.
    constexpr auto makesSize = [](std::size_t field) {
        return field == kWidth || field == kLength || field == kTileWidth || field == kTileLength || field == kOrientation;
    };
    if (head.size() < 8)
        return std::nullopt;
    const Directory directory(file, head[0] == 'I');
    const std::uint64_t start = directory.number(&head[4], 4);
    const std::optional<ByteVector> count = file.read(start, 2);
    if (!count)
        return std::nullopt;
    const auto entries = static_cast<int>(directory.number(count->data(), 2));
    if (entries > kMaxEntries)
        return std::nullopt;
    const std::optional<ByteVector> table = file.read(start + 2, static_cast<std::size_t>(entries) * kTiffEntryBytes);
    if (!table)
        return std::nullopt;
    std::array<const unsigned char*, kFieldCount> named{};
    std::array<std::optional<std::uint64_t>, kFieldCount> values;
    bool repeated = false;
    std::int64_t tagBytes = 0;
    for (int i = 0; i < entries; ++i) {
        const unsigned char* entry = &(*table)[static_cast<std::size_t>(i) * kTiffEntryBytes];
        tagBytes += Product({directory.count(entry), directory.typeOf(entry).bytes});
        const auto tag = std::find(kTags.begin(), kTags.end(), directory.tag(entry));
        if (tag == kTags.end())
            continue;
        const auto field = static_cast<std::size_t>(tag - kTags.begin());
        repeated = repeated || (named[field] && makesSize(field));
        if (named[field])
            continue;
        named[field] = entry;
        values[field] = directory.integer(entry);
        if (field < kOrientation && !values[field])
            return std::nullopt;
    }
    const auto value = [&values](Field field, std::uint64_t otherwise) {
        return static_cast<std::int64_t>(std::min(values[field].value_or(otherwise), kCountCap));
    };
    std::optional<PictureHeader> header = Sized(value(kWidth, 0), value(kLength, 0));
    if (!header)
        return std::nullopt;
    header->sizeRepeated = repeated;
    if (value(kTileWidth, 0) > 0 && value(kTileLength, 0) > 0)
        header->tile = {value(kTileWidth, 0), value(kTileLength, 0)};
    if (depth == Depth::Cost) {
        header->workBytes = tagBytes;
        header->keptWhileTurning = tagBytes;
        // A bilevel picture needs no BitsPerSample; uncompressed, one sample and samples together are
        // what the decoder takes where a tag is missing.
        const Pieces pieces{.width = header->size.width,
                            .length = header->size.height,
                            .bits = value(kBits, 1),
                            .samples = std::max<std::int64_t>(1, value(kSamples, 1)),
                            .rowsPerStrip = value(kRowsPerStrip, 0),
                            .compressed = value(kCompression, 1) != 1,
                            .planar = value(kPlanar, 1) == 2,
                            .tile = header->tile.width > 0 ? std::optional(header->tile) : std::nullopt};
        const Layout layout = LayOut(pieces);
        // A compressed strip is read whole before it is decoded, an uncompressed one as it is.
        const unsigned char* byteCounts = named[pieces.tile ? kTileBytes : kStripBytes];
        const std::int64_t largestRead = !pieces.compressed ? layout.decodedBytes
                                         : byteCounts     ? LargestPieceBytes(directory, byteCounts, layout.pieces, file.size())
                                                          : 0;
        CountPieces(pieces, layout, largestRead, *header);
    }
    TurnIf(OrientationTurnsQuarter(values[kOrientation].value_or(1)), *header);
    return header;
}

} // namespace qmk::picture_header

namespace qmk {

std::optional<std::string> RefuseTiffPieces(std::int64_t pieces)
{
    if (pieces <= kMaxPicturePieces)
        return std::nullopt;
    return "TIFF图片的分块或分条太多（" + std::to_string(pieces) + "个），超过" + std::to_string(kMaxPicturePieces)
           + "个，不予处理";
}

} // namespace qmk
