// The image-folder window's previews, built on a detached thread so that the window never waits for
// a decode.
#pragma once

#include "DetachedBuilder.h"
#include "FolderPreviews.h"

// A newer preview replaces one not yet begun and stops one being built; only the newest reaches the
// window.
class PreviewBuilder : public qmk::DetachedBuilder<FolderPreview> {
public:
    explicit PreviewBuilder(Post post) : DetachedBuilder(std::move(post), {cv::Mat(), qmk::kNoThreadForPicture}) {}
};
