// The numbers and directory entries of a TIFF structure, which TIFF files and Exif blocks share.
#pragma once

#include "PictureBytes.h"

#include <cstddef>
#include <cstdint>

namespace qmk {

// A 1-, 2-, 4- or 8-byte number of a TIFF structure (a TIFF file, an Exif block) in its byte order.
inline std::uint64_t TiffNumber(const unsigned char* p, std::uint32_t bytes, bool little)
{
    switch (bytes) {
    case 1:
        return p[0];
    case 2:
        return little ? Le16(p) : Be16(p);
    case 4:
        return little ? Le32(p) : Be32(p);
    default:
        return little ? Le64(p) : Be64(p);
    }
}

// The bytes of one entry of a TIFF directory: tag, type, count and value or offset.
inline constexpr std::size_t kTiffEntryBytes = 12;

} // namespace qmk
