// Where a pixel of the picture shown lies in a picture window, whatever the window's size.
#pragma once

#include "ImageWindow.h"

#include <QPoint>

// The centre of picture pixel (x, y), in the picture window's own coordinates.
inline QPoint AtPicturePixel(const qmk::ImageWindow& window, int x, int y)
{
    const cv::Mat& picture = window.Picture();
    return {(2 * x + 1) * window.width() / (2 * picture.cols), (2 * y + 1) * window.height() / (2 * picture.rows)};
}
