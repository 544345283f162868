// What the image-folder window's picture control shows for a clicked row or the threshold slider.
#include "FolderPreviews.h"

#include "FolderPicture.h"
#include "ListedPicture.h"
#include "ProcessingRegion.h"

#include <exception>
#include <functional>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kThresholdBlock = 201;
constexpr const char* kCannotShow = "图片无法显示";

// Loads the picture and builds the preview from it; an error of the image library or a failed
// allocation becomes a refusal.
FolderPreview Build(const std::string& path, std::string_view regionText,
                    const std::function<cv::Mat(const cv::Mat& grey)>& build)
{
    try {
        ListedPicture listed = LoadListedPicture(path, regionText);
        if (listed.grey.empty())
            return {cv::Mat(), std::move(listed.refusal)};
        return {build(listed.grey), {}};
    } catch (const std::exception&) {
        return {cv::Mat(), kCannotShow};
    }
}

} // namespace

FolderPreview WorkingPreview(const std::string& path, std::string_view regionText, std::string_view rotation)
{
    return Build(path, regionText, [&](const cv::Mat& grey) {
        const std::optional<WorkingPicture> preview = ScaleToWorkingSize(grey, regionText);
        return preview ? RotateForDisplay(preview->working, rotation) : cv::Mat();
    });
}

FolderPreview ThresholdPreview(const std::string& path, std::string_view regionText, int sensitivity)
{
    return Build(path, regionText, [&](const cv::Mat& grey) {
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
