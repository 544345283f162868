// The pixel size a picture file declares in its header, read without decoding the picture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>

namespace qmk {

struct PictureSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// What the image library's decoder of a picture's format will make of it, read as that decoder
// reads the header: where a header names a size twice the decoder keeps the first, so `size` is the
// first and `sizeRepeated` tells that another was named.
struct PictureHeader {
    // The size the decoder allocates for, with the sides swapped where it turns the picture upright
    // by a quarter as the file's orientation tag says (JPEG and PNG Exif, TIFF): the size of the
    // picture the program gets.
    PictureSize size;
    // A tiled TIFF's tile, which the decoder allocates whole whatever the picture's size; 0 x 0 for
    // any other picture.
    PictureSize tile;
    // The decoder's passes over the whole picture: a progressive JPEG's scans, 1 for anything else.
    std::int64_t scans = 1;
    // The header names the size (a TIFF tag, a PNG header chunk, a JPEG frame header) more than once.
    bool sizeRepeated = false;
};

// The header of a BMP, GIF, JPEG, PNG, PNM (P1-P6), TIFF or WebP picture. None for any other
// content, a header cut short or a side of 0, so that a picture whose size is unknown before
// decoding is never decoded.
std::optional<PictureHeader> ReadPictureHeader(std::istream& in);
std::optional<PictureHeader> ReadPictureHeader(const std::filesystem::path& path);

} // namespace qmk
