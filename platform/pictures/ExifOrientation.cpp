// The orientation tag of an Exif block, read as the image library's decoder reads it.
#include "ExifOrientation.h"

#include "TiffStructure.h"

namespace qmk {
namespace {

constexpr std::uint32_t kOrientationTag = 0x0112;

} // namespace

bool ExifTurnsQuarter(const unsigned char* block, std::size_t size)
{
    // The TIFF header alone is eight bytes: the byte order, the number 42 and the first
    // directory's offset.
    if (size < 8)
        return false;
    const bool little = block[0] == 'I' && block[1] == 'I';
    auto u16 = [little](const unsigned char* p) { return TiffNumber(p, 2, little); };
    if (u16(block + 2) != 42)
        return false;
    const std::uint64_t directory = TiffNumber(block + 4, 4, little);
    // The offset counts from the block's start, and the directory's two-byte entry count must lie
    // inside the block.
    if (directory + 2 > size)
        return false;
    const std::uint64_t entries = u16(block + directory);
    // An entry count beyond the block stops where the next whole entry would pass its end.
    for (std::uint64_t i = 0, at = directory + 2; i < entries && at + kTiffEntryBytes <= size; ++i, at += kTiffEntryBytes) {
        // The value field starts eight bytes into the entry, after the tag, type and count; the
        // first orientation entry decides.
        if (u16(block + at) == kOrientationTag)
            return OrientationTurnsQuarter(u16(block + at + 8));
    }
    return false;
}

bool OrientationTurnsQuarter(std::uint64_t orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace qmk
