// Pictures from outside the program, checked against what a sheet picture can be before decoding.
#pragma once

#include "PictureHeader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

namespace qmk {

// No sheet picture needs more; decoding such a picture costs gigabytes and many seconds.
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
// A sheet is at most 1:1.5; a picture or area longer than 1:8 holds none, and its working image
// (600 pixels wide) would grow without bound.
inline constexpr std::int64_t kMaxPictureSideRatio = 8;
// A progressive JPEG's decoder makes a pass over the whole picture per scan: the usual encoders write
// ten or fewer, and a few hundred kilobytes of repeated scans keep it busy for minutes.
inline constexpr std::int64_t kMaxPictureScans = 100;

// Why a picture (or, by `subject`, an area of one) of this size is refused; none when it may hold
// a sheet.
std::optional<std::string> RefusePictureSize(PictureSize size, std::string_view subject = "图片");

// Why a picture with this header is not decoded: a size no sheet picture has, a size named twice (the
// decoder may use another than the one checked), a tile beyond the pixel limit (the decoder allocates
// it whole) or more scans than any encoder writes; none when it may be decoded.
std::optional<std::string> RefusePictureHeader(const PictureHeader& header);

struct CheckedPicture {
    cv::Mat image;        // empty when refused or not decodable
    std::string refusal;  // why there is no image, for the teacher; empty when there is one
};

// The picture at `path` as cv::imread with `flags` reads it, once its header has passed
// RefusePictureHeader. A picture whose header cannot be read is not decoded; a decoder error or a
// failed allocation gives an empty image and its reason, never an exception.
CheckedPicture LoadCheckedPicture(const std::filesystem::path& path, int flags);

} // namespace qmk
