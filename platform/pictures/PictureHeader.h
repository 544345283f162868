// What a picture file's header tells before decoding: its size and what its decoder will spend on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <streambuf>

namespace qmk {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Which library decodes a picture: the image library, or Qt's image reader for a GIF, which the image
// library here cannot read.
enum class PictureDecoder { ImageLibrary, QtReader };

// What the decoder of a picture's format will make of it, read as that decoder reads the header:
// where a header names a size twice the decoder keeps the first, so `size` is the first and
// `sizeRepeated` tells that another was named.
struct PictureHeader {
    // The decoder of the picture's format.
    PictureDecoder decoder = PictureDecoder::ImageLibrary;
    // The size the decoder allocates for, with the sides swapped where it turns the picture upright
    // by a quarter as the file's orientation tag says (JPEG and PNG Exif, TIFF): the size of the
    // picture the program gets.
    PictureSize size;
    // The decoder turns the picture by a quarter, into a second picture of the same bytes, once it
    // has let go of what it decoded with.
    bool turned = false;
    // A tiled TIFF's tile, which the decoder allocates whole whatever the picture's size; 0 x 0 for
    // any other picture.
    PictureSize tile;
    // The decoder's passes over the whole picture: the scans of a JPEG it holds whole (progressive, or
    // one scan per colour), 1 for anything else.
    std::int64_t scans = 1;
    // The header names the size (a TIFF tag, a PNG header chunk, a JPEG frame header) more than once.
    bool sizeRepeated = false;
    // The reader stopped at its limit (a PNG's or WebP's chunks, the bytes before a JPEG's first scan)
    // before the end of what the decoder reads, so what the rest costs is unknown.
    bool unfinished = false;
    // The file's bytes: the program decodes the bytes it checked, held whole in memory.
    std::int64_t fileBytes = 0;
    // What else the decoder holds at once besides the picture it returns: the coefficients of a JPEG
    // it holds whole, a TIFF strip or tile as read, decoded and as 32-bit colour, a lossless WebP's
    // 32-bit picture, a GIF's copy of what its frame covers, the rows it works on, stored side data
    // (TIFF tag values, PNG text, JPEG APP1).
    std::int64_t workBytes = 0;
    // What the decoder still holds while it turns the picture: a JPEG's or PNG's Exif block, a TIFF's
    // tag values and its buffer of the strip or tile as read.
    std::int64_t keptWhileTurning = 0;
    // The channels of a whole picture that the decoder makes first and then converts into the one
    // asked for (a WebP's 3, or 4 with alpha; a GIF's 4); 0 where it decodes into the one asked for.
    int wholeChannels = 0;
    // Compressed data beside the picture that the decoder inflates whole and keeps: a PNG's text
    // chunks and colour profile, counted only until it passes kMaxPictureSideBytes.
    std::int64_t sideBytes = 0;
    // The TIFF strips or tiles the decoder reads one call each, with its set-up for each; 1 else.
    std::int64_t pieces = 1;
};

// No sheet picture carries more compressed side data; a PNG's is inflated (and dropped) only as far
// as this to count it, so that more is known to be more without inflating it all.
inline constexpr std::int64_t kMaxPictureSideBytes = 16 << 20;

// The header of a BMP, GIF, JPEG, PNG, PNM (P1-P6), TIFF or WebP picture. None for any other
// content, a header cut short, a side of 0 or a size field of a type the reader does not know, so
// that a picture whose size is unknown before decoding is never decoded. A JPEG is read to its end to
// count its scans and the APP1 segments the decoder keeps, and a PNG's compressed side chunks are
// inflated (without keeping them) to count their bytes. A path that is not a regular file (a named
// pipe, a device) is opened without waiting, and has none.
std::optional<PictureHeader> ReadPictureHeader(std::streambuf& file);
std::optional<PictureHeader> ReadPictureHeader(std::span<const unsigned char> bytes);
std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& path);

// The size alone, as ReadPictureHeader gives it, read no further into the file than the size needs;
// none where the reader stopped at its limit before it knew the size for sure.
std::optional<PictureSize> ReadPictureSize(const std::filesystem::path& path);

} // namespace qmk
