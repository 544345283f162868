// One listed picture on its way to a sheet: its processing area and the working image the finders search.
#include "FolderPicture.h"

#include "ProcessingRegion.h"
#include "SheetWarp.h"

#include <array>

#include <opencv2/imgproc.hpp>

std::optional<WorkingPicture> ScaleToWorkingSize(const cv::Mat& grey, std::string_view regionText)
{
    if (grey.empty() || grey.type() != CV_8UC1)
        return std::nullopt;
    const std::optional<cv::Rect> area = ProcessingArea(regionText, grey.size());
    if (!area)
        return std::nullopt;
    WorkingPicture picture;
    picture.area = *area;
    const int height = WorkingHeight(area->width, area->height);
    if (height <= 0)
        return std::nullopt;
    cv::resize(grey(*area), picture.working, cv::Size(kWorkingWidth, height), 0, 0, cv::INTER_LINEAR);
    return picture;
}

std::optional<WorkingPicture> PrepareWorkingPicture(const cv::Mat& grey, std::string_view regionText)
{
    std::optional<WorkingPicture> picture = ScaleToWorkingSize(grey, regionText);
    if (picture) {
        cv::erode(picture->working, picture->working, cv::Mat());
        cv::dilate(picture->working, picture->working, cv::Mat());
    }
    return picture;
}

cv::Mat RotateForDisplay(const cv::Mat& working, std::string_view rotation)
{
    // Counter-clockwise turns as the list names them, clockwise as RotateImage takes them.
    struct Turn {
        std::string_view item;
        double clockwiseDegrees;
    };
    static constexpr std::array<Turn, 3> kTurns{{{"逆时针90度", 270}, {"逆时针180度", 180}, {"逆时针270度", 90}}};
    for (const Turn& turn : kTurns) {
        if (turn.item == rotation)
            return RotateImage(working, turn.clockwiseDegrees, 0);
    }
    return working;
}
