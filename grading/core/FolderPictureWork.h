// The work on one listed picture that needs no window: decode, working image, finders, reading.
#pragma once

#include "FindSheet.h"
#include "FolderGradingHost.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// What became of one listed picture, ready for the window in listing order.
struct FolderPictureResult {
    std::vector<int> statusCodes;      // the edge-fitting finder's reasons, in the order it gave them
    std::optional<FolderSheet> sheet;  // the found sheet; none when the picture failed
    std::string refusal;               // why the picture failed, its file named, when there is a reason to log
    cv::Mat shown;                     // the working image turned as the picture control shows it
};

// Decodes the picture of `job`, finds its sheet and reads it. Safe on any thread with finders of its
// own; returns early, as a failure, once `going` is requested to stop, also from the middle of a decode.
FolderPictureResult WorkOnFolderPicture(int row, const FolderJob& job, const SheetFinders& finders,
                                        const std::stop_token& going);
