// The orientation tag of an Exif block, read as the image library's decoder reads it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmk {

// Whether the orientation tag of the Exif block (a TIFF header and its first directory) of `size`
// bytes at `block` turns the picture by a quarter (orientations 5 to 8), as the decoder reads it:
// little-endian after "II", big-endian after anything else, and the tag's value the 16-bit number at
// the start of its value field, whatever type the entry states.
bool ExifTurnsQuarter(const unsigned char* block, std::size_t size);

// Orientations 5 to 8 turn the picture by a quarter, so the decoded picture has its sides swapped.
bool OrientationTurnsQuarter(std::uint64_t orientation);

} // namespace qmk
