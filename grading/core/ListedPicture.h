// A listed picture read for the folder worker and the previews, checked before it is decoded.
#pragma once

#include "DecodeMemoryBudget.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

struct ListedPicture {
    cv::Mat grey;         // 8-bit grey; empty when refused or not decodable
    std::string refusal;  // why the picture or its processing area was refused; empty otherwise
};

// The picture at `path` in grey, when its header declares a size a sheet picture can have and the
// processing area of `regionText` lies in it with a sheet's proportions too. A large decode waits for
// its share of the decode memory as long as `wanted` holds.
ListedPicture LoadListedPicture(const std::string& path, std::string_view regionText,
                                const qmk::StillWanted& wanted = qmk::AlwaysWanted);
// The same, decoded on a detached thread and waited for while `going` holds; none once it turns false
// first. The decoder cannot be stopped: it then finishes alone, and a request for the same picture
// and region made meanwhile takes its picture instead of decoding again. The picture may be shared with
// such a request: read it, never write into it. A decode wanted by nobody any more is taken back while
// it waits for a detached thread, and gives its turn up while it waits for its share of the decode
// memory. Not for detached work, which could wait for the thread it holds.
std::optional<ListedPicture> LoadListedPictureWhile(const std::string& path, std::string_view regionText,
                                                    const std::atomic<bool>& going);

// The size column of a listed picture: "%d*%d" of the picture as it will be decoded (turned upright
// as its orientation tag says), read from its header; empty when the header gives none.
std::string ListedPictureSize(const std::string& path);
