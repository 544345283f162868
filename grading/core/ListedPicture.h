// A listed picture read for the folder worker and the previews, checked before it is decoded.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

struct ListedPicture {
    cv::Mat grey;         // 8-bit grey; empty when refused or not decodable
    std::string refusal;  // why the picture or its processing area was refused; empty otherwise
};

// The picture at `path` in grey, when its header declares a size a sheet picture can have and the
// processing area of `regionText` lies in it with a sheet's proportions too. A large decode waits for
// its share of the decode memory until `stop` is requested.
ListedPicture LoadListedPicture(const std::string& path, std::string_view regionText, std::stop_token stop = {});
// The same, decoded on a detached thread and waited for until `going` is requested to stop, which
// ends the wait at once with none. The decoder cannot be stopped: it then finishes alone, and a
// request for the same picture and region made meanwhile takes its picture instead of decoding again.
// The picture may be shared with such a request: read it, never write into it. A decode wanted by
// nobody any more is taken back while it waits for a detached thread, and gives its turn up while it
// waits for its share of the decode memory; a request made again before that decode has ended takes
// it up, and gets the picture decoded after all. Not for detached work, which could wait for the
// thread it holds.
std::optional<ListedPicture> LoadListedPictureWhile(const std::string& path, std::string_view regionText,
                                                    std::stop_token going);
// The callers waiting for decodes of LoadListedPictureWhile now, for tests that hold a decode.
int ListedPictureWaiters();

// The size column of a listed picture: "%d*%d" of the picture as it will be decoded (turned upright
// as its orientation tag says), read from its header; empty when the header gives none.
std::string ListedPictureSize(const std::string& path);
