// Pictures from outside the program, checked against what a sheet picture can be before decoding.
#include "CheckedPicture.h"

#include <algorithm>
#include <fstream>
#include <new>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace qmk {
namespace {

// Why a picture that passed nothing yet or failed to decode gives no image.
constexpr const char* kCannotOpen = "图片文件无法打开";
// Given when the header is not one of the known formats or cannot be read.
constexpr const char* kNoPicture = "无法识别的图片文件：不是图片，或文件已损坏";
constexpr const char* kUnsupported = "不支持的图片格式";
constexpr const char* kDamaged = "图片文件已损坏，无法解码";
constexpr const char* kNoMemory = "内存不足，图片无法解码";

} // namespace

// The checks run in order: empty sides first, so both later checks may divide by or compare with a
// positive height.
std::optional<std::string> RefusePictureSize(PictureSize size, std::string_view subject)
{
    const std::string sides = "（" + std::to_string(size.width) + "*" + std::to_string(size.height) + "）";
    if (size.width <= 0 || size.height <= 0)
        return std::string(subject) + "是空的" + sides;
    // Dividing instead of multiplying keeps width*height from overflowing. For 20000*6000,
    // 100000000/6000 is 16666, below 20000, so the picture is refused.
    if (size.width > kMaxPicturePixels / size.height)
        return std::string(subject) + "太大" + sides + "，超过一亿像素，不予处理";
    // A side exactly eight times the other still passes: 4800*600 is allowed, while 4801*600 is
    // refused.
    if (std::max(size.width, size.height) > kMaxPictureSideRatio * std::min(size.width, size.height))
        return std::string(subject) + "的长宽比超过8:1" + sides + "，不是答题卡，不予处理";
    return std::nullopt;
}

CheckedPicture LoadCheckedPicture(const std::filesystem::path& path, int flags)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {cv::Mat(), kCannotOpen};
    const std::optional<PictureSize> size = ReadPictureHeaderSize(file);
    // The header stream is closed before cv::imread opens the file again by its path.
    file.close();
    if (!size)
        return {cv::Mat(), kNoPicture};
    if (std::optional<std::string> refusal = RefusePictureSize(*size))
        return {cv::Mat(), std::move(*refusal)};
    CheckedPicture picture;
    try {
        picture.image = cv::imread(path.string(), flags);
        if (picture.image.empty())
            picture.refusal = cv::haveImageReader(path.string()) ? kDamaged : kUnsupported;
    } catch (const cv::Exception&) {
        picture = {cv::Mat(), kDamaged};
    } catch (const std::bad_alloc&) {
        picture = {cv::Mat(), kNoMemory};
    }
    return picture;
}

} // namespace qmk
