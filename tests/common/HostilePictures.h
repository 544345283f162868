// Pictures no sheet can be: too thin, too large, or only claiming in their header to be too large.
#pragma once

#include "SanitizerSlowdown.h"

#include <chrono>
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

// `rows` rows of `rowBytes` zero bytes, deflated in the zlib format a row at a time, so that making
// them never needs them all in memory. PNG rows start with their filter byte, TIFF strips do not.
inline std::string DeflatedZeroRows(std::size_t rowBytes, std::uint64_t rows)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    const std::vector<unsigned char> row(rowBytes, 0);
    std::string data;
    std::vector<unsigned char> out(1 << 16);
    for (std::uint64_t y = 0; y <= rows; ++y) {
        const bool last = y == rows;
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
    return data;
}

// A real, valid grey PNG of `width` x `height` black pixels.
inline std::string BlankPng(std::uint32_t width, std::uint32_t height)
{
    std::string header;
    AppendBe32(header, width);
    AppendBe32(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace

    std::string png("\x89PNG\r\n\x1A\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", DeflatedZeroRows(width + 1, height));
    AppendChunk(png, "IEND", "");
    return png;
}

inline std::string Le(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    return out;
}

// A little-endian TIFF directory entry holding one SHORT (type 3), or one value of a 4-byte type (LONG
// is 4, SLONG 9), or with `count` of them, the offset of their array.
inline std::string TiffEntry(std::uint32_t tag, std::uint32_t type, std::uint32_t value, std::uint32_t count = 1)
{
    return Le(tag, 2) + Le(type, 2) + Le(count, 4) + (type == 3 ? Le(value, 2) + Le(0, 2) : Le(value, 4));
}

// How a TIFF stores its samples: bits per sample, photometric interpretation, samples per pixel.
struct TiffSamples {
    std::uint32_t bits = 8;
    std::uint32_t photometric = 1;  // black is zero
    std::uint32_t perPixel = 1;
};

// A little-endian TIFF of black pixels in deflated strips or tiles: `sides` entries first (width,
// length, rows per strip or tile width and length as the case needs), then the rest of the first
// directory. Every strip or tile is the same `rows` deflated rows of `rowBytes`, stored once.
inline std::string BlackTiff(const std::vector<std::string>& sides, std::uint32_t pieces, std::size_t rowBytes,
                             std::uint32_t rows, bool tiled, TiffSamples samples = {})
{
    const std::string piece = DeflatedZeroRows(rowBytes, rows);
    const auto pieceBytes = static_cast<std::uint32_t>(piece.size());
    const bool alpha = samples.perPixel == 4;
    const auto entries = static_cast<std::uint32_t>(sides.size() + 6 + (alpha ? 1 : 0));
    // One piece's offset and byte count stand in its entries; those of several are arrays.
    const std::uint32_t arrays = 8 + 2 + entries * 12 + 4;
    const std::uint32_t data = pieces == 1 ? arrays : arrays + 8 * pieces;
    std::string directory = Le(entries, 2);
    for (const std::string& side : sides)
        directory += side;
    directory += TiffEntry(258, 3, samples.bits) + TiffEntry(259, 3, 8) + TiffEntry(262, 3, samples.photometric)
                 + TiffEntry(277, 3, samples.perPixel) + TiffEntry(tiled ? 324 : 273, 4, pieces == 1 ? data : arrays, pieces)
                 + TiffEntry(tiled ? 325 : 279, 4, pieces == 1 ? pieceBytes : arrays + 4 * pieces, pieces)
                 + (alpha ? TiffEntry(338, 3, 2) : "") + Le(0, 4);
    std::string offsetArray;
    std::string countArray;
    for (std::uint32_t i = 0; i < pieces; ++i) {
        offsetArray += Le(data, 4);
        countArray += Le(pieceBytes, 4);
    }
    return "II" + Le(42, 2) + Le(8, 4) + directory + (pieces == 1 ? "" : offsetArray + countArray) + piece;
}

// A TIFF whose first directory names its sides twice: `decoded` x `decoded` first, the size the
// decoder keeps, then `claimed` x `claimed`. Strips of 64 rows.
inline std::string TiffNamingItsSizeTwice(std::uint32_t decoded, std::uint32_t claimed)
{
    constexpr std::uint32_t kRowsPerStrip = 64;
    const std::vector<std::string> sides{TiffEntry(256, 4, decoded), TiffEntry(257, 4, decoded),
                                         TiffEntry(256, 4, claimed), TiffEntry(257, 4, claimed),
                                         TiffEntry(278, 4, kRowsPerStrip)};
    return BlackTiff(sides, (decoded + kRowsPerStrip - 1) / kRowsPerStrip, decoded, kRowsPerStrip, false);
}

// A grey TIFF of `side` x `side` pixels in tiles of `tile` x `tile`, each of which the decoder
// allocates whole and turns into 32-bit RGBA, one call at a time. The tile's sides are of
// `tileType`: LONG (4), or any other integer type the decoder reads as well.
inline std::string TiffInTiles(std::uint32_t side, std::uint32_t tile, std::uint32_t tileType = 4)
{
    const std::vector<std::string> sides{TiffEntry(256, 4, side), TiffEntry(257, 4, side), TiffEntry(322, tileType, tile),
                                         TiffEntry(323, tileType, tile)};
    const std::uint32_t across = (side + tile - 1) / tile;
    return BlackTiff(sides, across * across, tile, tile, true);
}

// A TIFF of `side` x `side` pixels of 16-bit RGBA in strips of `rowsPerStrip` rows: the decoder
// decodes a strip whole at 8 bytes a pixel and turns it into 32-bit RGBA before converting it.
inline std::string Rgba16Tiff(std::uint32_t side, std::uint32_t rowsPerStrip)
{
    const std::vector<std::string> sides{TiffEntry(256, 4, side), TiffEntry(257, 4, side),
                                         TiffEntry(278, 4, rowsPerStrip)};
    return BlackTiff(sides, (side + rowsPerStrip - 1) / rowsPerStrip, side * 8, rowsPerStrip, false, {16, 2, 4});
}

// `bytes` in the zlib format, as small as deflate makes them.
inline std::string Deflated(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
              static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// A blank grey PNG of `width` x `height` with `chunks` compressed text chunks (zTXt) before its
// picture data, each a text of `textBytes` letters that deflate to a thousandth of that: the
// decoder inflates each one whole and keeps it.
inline std::string PngWithCompressedText(std::uint32_t width, std::uint32_t height, int chunks, std::size_t textBytes)
{
    const std::string png = BlankPng(width, height);
    const std::string text = std::string("Comment\0\0", 9) + Deflated(std::string(textBytes, 'a'));
    constexpr std::size_t kAfterHeader = 8 + 12 + 13;
    std::string out = png.substr(0, kAfterHeader);
    for (int i = 0; i < chunks; ++i)
        AppendChunk(out, "zTXt", text);
    return out + png.substr(kAfterHeader);
}

// A blank grey PNG of `width` x `height` whose compressed text chunks, as PngWithCompressedText
// makes them, come after `emptyChunks` empty chunks of a type the decoder passes over: a reader that
// stops counting chunks before the decoder does never sees the text.
inline std::string PngWithTextBehindEmptyChunks(std::uint32_t width, std::uint32_t height, int emptyChunks, int chunks,
                                                std::size_t textBytes)
{
    const std::string png = PngWithCompressedText(width, height, chunks, textBytes);
    constexpr std::size_t kAfterHeader = 8 + 12 + 13;
    std::string empty;
    AppendChunk(empty, "skIp", "");
    std::string out = png.substr(0, kAfterHeader);
    out.reserve(png.size() + empty.size() * static_cast<std::size_t>(emptyChunks));
    for (int i = 0; i < emptyChunks; ++i)
        out += empty;
    return out + png.substr(kAfterHeader);
}

// A grey progressive JPEG of `width` x `height` with `scans` scans in all: an encoder's six, then its
// last (a refinement of every coefficient, a few bytes on a plain picture) again and again. The
// decoder makes a pass over the whole picture for each.
inline std::string ProgressiveJpeg(int width, int height, int scans)
{
    std::vector<unsigned char> encoded;
    cv::imencode(".jpg", cv::Mat(height, width, CV_8UC1, cv::Scalar(128)), encoded, {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    const std::string jpeg(encoded.begin(), encoded.end());
    constexpr int kEncodedScans = 6;
    const std::size_t lastScan = jpeg.rfind("\xFF\xDA");
    const std::size_t end = jpeg.rfind("\xFF\xD9");
    std::string out = jpeg.substr(0, end);
    for (int i = kEncodedScans; i < scans; ++i)
        out += jpeg.substr(lastScan, end - lastScan);
    return out + "\xFF\xD9";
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

// A JPEG whose frame header claims `width` x `height`, led by a frame header of `shownWidth` x
// `shownHeight` that the decoder never reads: it skips 0xFF 0x00 as stuffing, finds an application
// segment that covers the decoy and then the real frame header. A reader that takes 0xFF 0x00 for
// a segment's marker lands on the decoy instead.
inline std::string JpegHidingItsFrame(int width, int height, int shownWidth, int shownHeight)
{
    const std::string claiming = JpegClaiming(width, height);
    const auto byte = [](int value) { return static_cast<char>(value & 0xFF); };
    const std::string decoy{'\xFF', '\xC0', 0, 11, 8, byte(shownHeight >> 8), byte(shownHeight), byte(shownWidth >> 8),
                            byte(shownWidth), 1, 1, 0x11, 0};
    // Stuffing with a "length" of 14 that reaches the decoy, then an application segment of 15 that
    // reaches into it, past its 0xFF.
    const std::string lead = std::string("\xFF\x00\x00\x0E\xFF\xE1\x00\x0F", 8) + std::string(8, '\0');
    return claiming.substr(0, 2) + lead + decoy + claiming.substr(2);
}

struct Picture {
    std::string name;
    std::string bytes;
};

// The processor time refusing any of these pictures may take: reading a header to its limit takes tens
// of milliseconds, a decode of what the header claims seconds. Processor time, unlike the wall clock,
// does not stretch on a busy machine.
inline constexpr auto kRefusalWork = std::chrono::seconds(1) * kSanitizerSlowdown;

// The pictures that once cost gigabytes or minutes or ended the program: thin ones, a real one of 400
// million pixels, a few hundred bytes that claim 900 million, headers whose decoder allocates for
// another size than they seem to declare, a progressive JPEG of 1,500 scans, 1.5 MB of text
// chunks that inflate to 1.6 GB, the same text behind more chunks than a reader counts, and a tile
// of 151 million pixels whose sides are signed numbers.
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
                                    {"claims-30000x30000.jpg", JpegClaiming(30000, 30000)},
                                    {"size-twice-30000-then-1000.tif", TiffNamingItsSizeTwice(30000, 1000)},
                                    {"tile-10016-of-1000x1000.tif", TiffInTiles(1000, 10016)},
                                    {"hides-30000x30000.jpg", JpegHidingItsFrame(30000, 30000, 1000, 1000)},
                                    {"scans-1500.jpg", ProgressiveJpeg(2000, 2000, 1500)},
                                    {"text-200x7.9MB.png", PngWithCompressedText(800, 1000, 200, 7'900'000)},
                                    {"text-behind-65535-chunks.png", PngWithTextBehindEmptyChunks(800, 1000, 65535, 80, 7'900'000)},
                                    {"signed-tile-12288-of-1000x1000.tif", TiffInTiles(1000, 12288, 9)}};
    }();
    return pictures;
}

inline void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace hostile
