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

// Why a picture (or, by `subject`, an area of one) of this size is refused; none when it may hold
// a sheet.
std::optional<std::string> RefusePictureSize(PictureSize size, std::string_view subject = "图片");

struct CheckedPicture {
    cv::Mat image;        // empty when refused or not decodable
    std::string refusal;  // why there is no image, for the teacher; empty when there is one
};

// The picture at `path` as cv::imread with `flags` reads it, once the size in its header has passed
// RefusePictureSize. A picture whose size cannot be read from its header is not decoded; a decoder
// error or a failed allocation gives an empty image and its reason, never an exception.
CheckedPicture LoadCheckedPicture(const std::filesystem::path& path, int flags);

} // namespace qmk
