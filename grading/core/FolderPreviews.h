// What the image-folder window shows of a listed picture: row clicks and the threshold slider.
#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

struct FolderPreview {
    cv::Mat picture;      // empty when there is nothing to show
    std::string refusal;  // why the picture cannot be shown, its file named; empty otherwise
};

// The picture (or its processing area) scaled to the working size as the worker sees it, turned by
// the rotation item. No exception leaves the previews: they run on a thread of their own. A preview
// whose decode waits for its share of the decode memory gives its turn up once `stop` is requested.
FolderPreview WorkingPreview(const std::string& path, std::string_view regionText, std::string_view rotation,
                             std::stop_token stop = {});
// The processing area thresholded at `sensitivity` the way the answers are read (block 201), then
// eroded and dilated once.
FolderPreview ThresholdPreview(const std::string& path, std::string_view regionText, int sensitivity,
                               std::stop_token stop = {});
