// A listed picture read for the folder worker and the previews, checked before it is decoded.
#include "ListedPicture.h"

#include "CheckedPicture.h"
#include "ProcessingRegion.h"

#include <opencv2/imgcodecs.hpp>

ListedPicture LoadListedPicture(const std::string& path, std::string_view regionText)
{
    qmk::CheckedPicture checked = qmk::LoadCheckedPicture(path, cv::IMREAD_GRAYSCALE);
    if (checked.image.empty())
        return {cv::Mat(), std::move(checked.refusal)};
    const std::optional<cv::Rect> area = ProcessingArea(regionText, checked.image.size());
    if (!area)
        return {cv::Mat(), "特定区域（" + std::string(regionText) + "）不在图片内"};
    // A thin area makes as tall a working image as a thin picture does.
    if (std::optional<std::string> refusal = qmk::RefusePictureSize({area->width, area->height}, "处理区域"))
        return {cv::Mat(), std::move(*refusal)};
    return {std::move(checked.image), {}};
}

std::string ListedPictureSize(const std::string& path)
{
    const std::optional<qmk::PictureHeader> header = qmk::ReadPictureHeader(path);
    return header ? std::to_string(header->size.width) + "*" + std::to_string(header->size.height) : std::string();
}
