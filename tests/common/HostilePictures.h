// Pictures no sheet can be: too thin, too large, or only claiming in their header to be too large.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <zlib.h>

namespace hostile {

inline void AppendBe32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

inline void AppendChunk(std::string& png, const char* type, const std::string& data)
{
    AppendBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    AppendBe32(png, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// A real, valid grey PNG of `width` x `height` black pixels, compressed row by row, so that
// making it never needs the picture in memory.
inline std::string BlankPng(std::uint32_t width, std::uint32_t height)
{
    std::string header;
    AppendBe32(header, width);
    AppendBe32(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace

    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    const std::vector<unsigned char> row(width + 1, 0);  // filter byte, then the pixels
    std::string data;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    std::string png("\x89PNG\r\n\x1A\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", data);
    AppendChunk(png, "IEND", "");
    return png;
}

// A small JPEG whose frame header claims `width` x `height`.
inline std::string JpegClaiming(int width, int height)
{
    std::vector<unsigned char> jpeg;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC1, cv::Scalar(128)), jpeg);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height & 0xFF);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width & 0xFF);
            break;
        }
    }
    return std::string(jpeg.begin(), jpeg.end());
}

struct Picture {
    std::string name;
    std::string bytes;
};

// The pictures that once cost gigabytes or ended the program: thin ones, a real one of 400 million
// pixels and a few hundred bytes that claim 900 million.
inline const std::vector<Picture>& Pictures()
{
    static const std::vector<Picture> pictures = [] {
        auto encoded = [](int width, int height) {
            std::vector<unsigned char> png;
            cv::imencode(".png", cv::Mat(height, width, CV_8UC1, cv::Scalar(200)), png);
            return std::string(png.begin(), png.end());
        };
        return std::vector<Picture>{{"thin-1x3000.png", encoded(1, 3000)},
                                    {"thin-1x30000.png", encoded(1, 30000)},
                                    {"thin-8x30000.png", encoded(8, 30000)},
                                    {"huge-20000x20000.png", BlankPng(20000, 20000)},
                                    {"claims-30000x30000.jpg", JpegClaiming(30000, 30000)}};
    }();
    return pictures;
}

inline void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace hostile
