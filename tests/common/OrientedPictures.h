// Pictures that carry an orientation tag, as phones and cameras write them: an Exif block in a JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

namespace oriented {

inline std::string Number(std::uint32_t value, int bytes, bool littleEndian)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (littleEndian ? i : bytes - 1 - i);
        out.push_back(static_cast<char>(value >> shift & 0xFF));
    }
    return out;
}

// An Exif block: a TIFF header and a first directory holding only the orientation.
inline std::string ExifBlock(int orientation, bool littleEndian = false)
{
    const auto n = [littleEndian](std::uint32_t value, int bytes) { return Number(value, bytes, littleEndian); };
    return (littleEndian ? "II" : "MM") + n(42, 2) + n(8, 4) + n(1, 2) + n(0x0112, 2) + n(3, 2) + n(1, 4)
           + n(static_cast<std::uint32_t>(orientation), 2) + n(0, 2) + n(0, 4);
}

// A JPEG APP1 segment with the given content.
inline std::string App1(const std::string& content)
{
    return "\xFF\xE1" + Number(static_cast<std::uint32_t>(content.size() + 2), 2, false) + content;
}

// `picture` as a JPEG whose Exif block says how to turn it upright (6: a quarter clockwise).
inline std::string OrientedJpeg(const cv::Mat& picture, int orientation)
{
    std::vector<unsigned char> bytes;
    cv::imencode(".jpg", picture, bytes);
    const std::string jpeg(bytes.begin(), bytes.end());
    return jpeg.substr(0, 2) + App1(std::string("Exif\0\0", 6) + ExifBlock(orientation)) + jpeg.substr(2);
}

} // namespace oriented
