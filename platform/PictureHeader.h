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

// The size in the header of a BMP, GIF, JPEG, PNG, PNM (P1-P6), TIFF or WebP picture: the size the
// image library's decoder of that format allocates for, with the sides swapped where it turns the
// picture upright by a quarter as the file's orientation tag says (JPEG and PNG Exif, TIFF), so it is
// the size of the picture the program gets. None for any other content, a header cut short or a
// side of 0, so that a picture whose size is unknown before decoding is never decoded.
std::optional<PictureSize> ReadPictureHeaderSize(std::istream& in);
std::optional<PictureSize> ReadPictureHeaderSize(const std::filesystem::path& path);

} // namespace qmk
