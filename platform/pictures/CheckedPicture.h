// Pictures from outside the program, checked against what a sheet picture can be before decoding.
#pragma once

#include "DecodeMemoryBudget.h"
#include "JpegHeader.h"
#include "PictureHeader.h"
#include "TiffHeader.h"

#include <filesystem>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>
#include <opencv2/imgcodecs.hpp>

namespace qmk {

// No sheet picture needs more; decoding such a picture costs gigabytes and many seconds.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
// A sheet is at most 1:1.5; a picture or area longer than 1:8 holds none, and its working image
// (600 pixels wide) would grow without bound.
inline constexpr std::int64_t kMaxPictureSideRatio = 8;
// The most one decode may hold at once. A sheet picture of 100 million pixels costs 100 MB read in
// grey and 400 MB as a progressive JPEG; a picture that costs more holds no more of a sheet.
inline constexpr std::int64_t kMaxDecodeBytes = std::int64_t(512) << 20;

// What a decoder holds of its own state and tables, whatever the picture: tens of kilobytes.
inline constexpr std::int64_t kDecoderStateBytes = 64 << 10;

// Why a picture (or, by `subject`, an area of one) of this size is refused; none when it may hold
// a sheet.
std::optional<std::string> RefusePictureSize(PictureSize size, std::string_view subject = "图片");

// The memory decoding the picture's file holds at its peak, as DecodePictureBytes with `flags`
// (IMREAD_GRAYSCALE or IMREAD_COLOR) decodes it: the file's bytes and the decoder's state throughout,
// and the larger of what the decoder holds while it decodes (the picture asked for, a whole picture
// in its own channels where it makes one, and what else the header tells it holds) and what it holds
// while it turns the picture (the picture twice, and what it keeps until then).
std::int64_t DecodeBytes(const PictureHeader& header, int flags);

// Why a picture with this header is not decoded with `flags`: a size no sheet picture has, a size
// named twice (the decoder may use another than the one checked), a header whose reader stopped at
// its limit before the decoder would (what follows is unknown), a tile beyond the pixel limit (the
// decoder allocates it whole), more scans than any encoder writes, more compressed side data, strips
// or tiles than a sheet picture has, or a decode that would hold more than kMaxDecodeBytes; none
// when it may be decoded.
std::optional<std::string> RefusePictureHeader(const PictureHeader& header, int flags = cv::IMREAD_COLOR);

// `bytes`, whose header is `header`, decoded with `flags` by the decoder the header names: cv::imdecode,
// or DecodeGif for a GIF. For bytes whose header passed RefusePictureHeader; empty where the decoder
// fails, and what the decoder throws passes on.
cv::Mat DecodePictureBytes(std::span<const unsigned char> bytes, const PictureHeader& header, int flags);

struct CheckedPicture {
    cv::Mat image;        // empty when refused or not decodable
    std::string refusal;  // why there is no image, for the teacher; empty when there is one
};

// A refusal of the picture at `path` as the teacher is told it: the file's name, then why
// ("01.jpg：图片太大……"). Nothing for no refusal.
std::string NamedPictureRefusal(const std::filesystem::path& path, std::string_view refusal);

// The picture at `path` as DecodePictureBytes with `flags` decodes the file's bytes, once its header
// has passed RefusePictureHeader and what its decode costs (DecodeBytes) fits in the process's decode
// budget: until it fits the decode waits, and gives its turn up once `stop` is requested. The file is
// opened once, without waiting, and only a regular file is read (a named pipe would block); what is
// decoded is the bytes read from it once the decode's turn has come, no more than were checked, checked
// again, so a file written over, grown or put in its place meanwhile is never decoded unchecked. A file
// larger than kMaxDecodeBytes or whose header cannot be read is not decoded; a decoder error or a
// failed allocation gives an empty image and its reason, never an exception.
CheckedPicture LoadCheckedPicture(const std::filesystem::path& path, int flags, std::stop_token stop = {});

} // namespace qmk
