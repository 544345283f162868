// Pictures from outside the program, checked against what a sheet picture can be before decoding.
#include "CheckedPicture.h"

#include <algorithm>
#include <new>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace qmk {

std::optional<std::string> RefusePictureSize(PictureSize size, std::string_view subject)
{
    const std::string sides = "（" + std::to_string(size.width) + "*" + std::to_string(size.height) + "）";
    if (size.width <= 0 || size.height <= 0)
        return std::string(subject) + "是空的" + sides;
    if (size.width > kMaxPicturePixels / size.height)
        return std::string(subject) + "太大" + sides + "，超过一亿像素，不予处理";
    if (std::max(size.width, size.height) > kMaxPictureSideRatio * std::min(size.width, size.height))
        return std::string(subject) + "的长宽比超过8:1" + sides + "，不是答题卡，不予处理";
    return std::nullopt;
}

CheckedPicture LoadCheckedPicture(const std::filesystem::path& path, int flags)
{
    CheckedPicture picture;
    const std::optional<PictureSize> size = ReadPictureHeaderSize(path);
    if (!size)
        return picture;
    if (std::optional<std::string> refusal = RefusePictureSize(*size)) {
        picture.refusal = std::move(*refusal);
        return picture;
    }
    try {
        picture.image = cv::imread(path.string(), flags);
    } catch (const cv::Exception&) {
        picture.image.release();
    } catch (const std::bad_alloc&) {
        picture.image.release();
    }
    return picture;
}

} // namespace qmk
