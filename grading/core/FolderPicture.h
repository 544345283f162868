// One listed picture on its way to a sheet: its processing area and the working image the finders search.
#pragma once

#include <optional>
#include <string_view>

#include <opencv2/core/mat.hpp>

// The working image the finders search: the processing area scaled to kWorkingWidth x WorkingHeight,
// then eroded and dilated once (3 x 3) to clear specks.
struct WorkingPicture {
    cv::Rect area;     // the processing area in picture pixels
    cv::Mat working;   // 8-bit grey
};
// None when the region lies wholly outside the picture.
std::optional<WorkingPicture> PrepareWorkingPicture(const cv::Mat& grey, std::string_view regionText);
// The same scaled picture without the erosion and dilation, as the previews show it.
std::optional<WorkingPicture> ScaleToWorkingSize(const cv::Mat& grey, std::string_view regionText);

// The working image turned for display by the rotation item ("逆时针90度", "逆时针180度",
// "逆时针270度"); any other text ("无") leaves it as it is.
cv::Mat RotateForDisplay(const cv::Mat& working, std::string_view rotation);
