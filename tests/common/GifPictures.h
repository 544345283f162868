// GIF pictures as simple encoders write them, made here because the image library has no GIF writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

namespace gif {

inline std::string Le16(int value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// One frame of 8-bit grey pixels at the screen's top left, with the graphic control that precedes it:
// how it is disposed of before the next (3: what it covers is restored), and which palette entry is
// transparent.
struct Frame {
    Frame(cv::Mat grey, int disposal = 0, std::optional<int> transparent = std::nullopt)
        : grey(std::move(grey)), disposal(disposal), transparent(transparent)
    {
    }

    cv::Mat grey;
    int disposal;
    std::optional<int> transparent;
};

// The pixels as LZW codes of 9 bits, each a literal, a clear code after every 254 of them so that the
// code table never grows to 10 bits; in data sub-blocks of at most 255 bytes.
inline std::string LiteralCodes(const cv::Mat& grey)
{
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    constexpr int kLiteralsPerClear = 254;
    std::string packed;
    std::uint32_t bits = 0;
    int held = 0;
    const auto put = [&](unsigned code) {
        bits |= code << held;
        held += 9;
        for (; held >= 8; held -= 8, bits >>= 8)
            packed.push_back(static_cast<char>(bits & 0xFF));
    };
    int sinceClear = kLiteralsPerClear;
    for (int y = 0; y < grey.rows; ++y) {
        for (int x = 0; x < grey.cols; ++x) {
            if (sinceClear == kLiteralsPerClear) {
                put(kClear);
                sinceClear = 0;
            }
            put(grey.at<unsigned char>(y, x));
            ++sinceClear;
        }
    }
    put(kEnd);
    if (held > 0)
        packed.push_back(static_cast<char>(bits & 0xFF));
    std::string blocks;
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string block = packed.substr(at, 255);
        blocks += static_cast<char>(block.size()) + block;
    }
    return blocks + '\0';
}

// A GIF89a of a `width` x `height` screen with the 256 greys as its palette and these frames.
inline std::string GreyGif(int width, int height, const std::vector<Frame>& frames)
{
    std::string gif = "GIF89a" + Le16(width) + Le16(height) + "\xF7" + std::string(2, '\0');
    for (int i = 0; i < 256; ++i)
        gif += std::string(3, static_cast<char>(i));
    for (const Frame& frame : frames) {
        const int flags = frame.disposal << 2 | (frame.transparent ? 1 : 0);
        gif += "\x21\xF9\x04" + std::string(1, static_cast<char>(flags)) + Le16(0)
               + static_cast<char>(frame.transparent.value_or(0)) + '\0';
        gif += "\x2C" + Le16(0) + Le16(0) + Le16(frame.grey.cols) + Le16(frame.grey.rows) + '\0';
        gif += '\x08' + LiteralCodes(frame.grey);
    }
    return gif + "\x3B";
}

// A GIF of one frame, the whole screen: a grey picture as a scanner saves it.
inline std::string GreyGif(const cv::Mat& grey)
{
    return GreyGif(grey.cols, grey.rows, {Frame{grey}});
}

} // namespace gif
