// What the image-folder window's picture control shows for a clicked row or the threshold slider.
#pragma once

#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

struct FolderPreview {
    cv::Mat picture;      // empty when there is nothing to show
    std::string refusal;  // why the picture cannot be shown; empty otherwise
};

// The picture (or its processing area) scaled to the working size as the worker sees it, turned by
// the rotation item. The previews run on the window's thread: no exception leaves them.
FolderPreview WorkingPreview(const std::string& path, std::string_view regionText, std::string_view rotation);
// The processing area thresholded at `sensitivity` the way the answers are read (block 201), then
// eroded and dilated once.
FolderPreview ThresholdPreview(const std::string& path, std::string_view regionText, int sensitivity);
