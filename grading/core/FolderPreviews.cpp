// What the image-folder window shows of a listed picture: row clicks and the threshold slider.
#include "FolderPreviews.h"

#include "CheckedPicture.h"
#include "FolderPicture.h"
#include "ListedPicture.h"
#include "ProcessingRegion.h"

#include <exception>
#include <functional>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kThresholdBlock = 201;
constexpr const char* kCannotShow = "图片无法显示";

// An error of the image library or a failed allocation while making a preview becomes a refusal.
FolderPreview Guarded(const std::function<FolderPreview()>& make)
{
    try {
        return make();
    } catch (const std::exception&) {
        return {cv::Mat(), kCannotShow};
    }
}

// Loads the picture in grey and builds the preview from it; a refusal names the picture's file.
FolderPreview Build(const std::string& path, std::string_view regionText, std::stop_token stop,
                    const std::function<cv::Mat(const cv::Mat& grey)>& build)
{
    FolderPreview preview = Guarded([&] {
        ListedPicture listed = LoadListedPicture(path, regionText, std::move(stop));
        if (listed.grey.empty())
            return FolderPreview{cv::Mat(), std::move(listed.refusal)};
        return FolderPreview{build(listed.grey), {}};
    });
    preview.refusal = qmk::NamedPictureRefusal(path, preview.refusal);
    return preview;
}

} // namespace

FolderPreview WorkingPreview(const std::string& path, std::string_view regionText, std::string_view rotation,
                             std::stop_token stop)
{
    return Build(path, regionText, std::move(stop), [&](const cv::Mat& grey) {
        const std::optional<WorkingPicture> preview = ScaleToWorkingSize(grey, regionText);
        return preview ? RotateForDisplay(preview->working, rotation) : cv::Mat();
    });
}

FolderPreview ThresholdPreview(const std::string& path, std::string_view regionText, int sensitivity,
                               std::stop_token stop)
{
    return Build(path, regionText, std::move(stop), [&](const cv::Mat& grey) {
        const std::optional<cv::Rect> area = ProcessingArea(regionText, grey.size());
        if (!area)
            return cv::Mat();
        cv::Mat binary;
        cv::adaptiveThreshold(grey(*area), binary, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
                              kThresholdBlock, sensitivity);
        cv::erode(binary, binary, cv::Mat());
        cv::dilate(binary, binary, cv::Mat());
        return binary;
    });
}
