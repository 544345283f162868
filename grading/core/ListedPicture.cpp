// A listed picture read for the folder worker and the previews, checked before it is decoded.
#include "ListedPicture.h"

#include "CheckedPicture.h"
#include "DetachedWork.h"
#include "ProcessingRegion.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include <opencv2/imgcodecs.hpp>

namespace {

// How often a wait for a decode looks whether it is still wanted.
constexpr auto kStopCheck = std::chrono::milliseconds(10);

// The decoded picture on its way from the decoding thread to whoever waits for it.
struct Handover {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<ListedPicture> picture;
};

} // namespace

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

std::optional<ListedPicture> LoadListedPictureWhile(const std::string& path, std::string_view regionText,
                                                    const std::atomic<bool>& going)
{
    auto handover = std::make_shared<Handover>();
    const bool started = qmk::StartDetached([handover, path, region = std::string(regionText)] {
        ListedPicture picture;
        try {
            picture = LoadListedPicture(path, region);
        } catch (const std::exception&) {
            picture.refusal = "图片无法处理";
        }
        std::lock_guard lock(handover->mutex);
        handover->picture = std::move(picture);
        handover->ready.notify_one();
    }).has_value();
    if (!started)
        return LoadListedPicture(path, regionText);
    std::unique_lock lock(handover->mutex);
    while (!handover->ready.wait_for(lock, kStopCheck, [&] { return handover->picture.has_value(); })) {
        if (!going)
            return std::nullopt;
    }
    return std::move(handover->picture);
}

std::string ListedPictureSize(const std::string& path)
{
    const std::optional<qmk::PictureHeader> header = qmk::ReadPictureHeader(path);
    return header ? std::to_string(header->size.width) + "*" + std::to_string(header->size.height) : std::string();
}
