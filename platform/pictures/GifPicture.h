// GIF pictures, which the image library here cannot read, decoded by Qt's image reader.
#pragma once

#include <span>

#include <opencv2/core/mat.hpp>

namespace qmk {

// Qt has a reader of GIF pictures (its image format plugin is installed).
bool HaveGifReader();

// The first frame of the GIF `bytes` hold, as cv::imdecode with `flags` gives a picture: 8-bit grey
// for IMREAD_GRAYSCALE, BGR for IMREAD_COLOR; a transparent pixel has its palette colour, as the alpha
// of a PNG is dropped. The whole screen the GIF declares, the frame in its place on it. Empty where the
// reader fails.
cv::Mat DecodeGif(std::span<const unsigned char> bytes, int flags);

} // namespace qmk
