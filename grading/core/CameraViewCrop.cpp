// The view crop of camera grading: margins of the frame hidden from the finders and the preview.
#include "CameraViewCrop.h"

#include <opencv2/imgproc.hpp>

// Single margins are checked before pairs, and the floor of 1 comes last. On a 640 x 480 frame, up
// 300 and down 200 each fit, but together they reach 478, so both become 0 and down then becomes
// 1.
ViewCrop CorrectViewCrop(ViewCrop crop, cv::Size frame)
{
    const int w = frame.width;
    const int h = frame.height;
    if (crop.up >= h)
        crop.up = 0;
    if (crop.down >= h)
        crop.down = 0;
    if (crop.left >= w)
        crop.left = 0;
    if (crop.right >= w)
        crop.right = 0;
    if (crop.up + crop.down >= h - 2)
        crop.up = crop.down = 0;
    if (crop.left + crop.right >= w - 2)
        crop.left = crop.right = 0;
    if (crop.down == 0)
        crop.down = 1;
    if (crop.right == 0)
        crop.right = 1;
    return crop;
}

cv::Rect ApplyViewCrop(cv::Mat& grey, const ViewCrop& corrected)
{
    const int w = grey.cols;
    const int h = grey.rows;
    const ViewCrop& c = corrected;
    // The outline runs on the margin lines themselves, so the searched part starts one pixel
    // inside it. Left 10 and right 1 on a 640-wide frame give x 11 and width 628.
    const cv::Rect inside(c.left + 1, c.up + 1, w - c.left - c.right - 1, h - c.up - c.down - 1);
    if (c.up < 0 || c.left < 0 || c.down < 1 || c.right < 1 || inside.width <= 0 || inside.height <= 0)
        return {0, 0, w, h};  // not a corrected crop for this frame: nothing hidden

    cv::rectangle(grey, cv::Point(c.left, c.up), cv::Point(w - c.right, h - c.down), cv::Scalar(0), 1, cv::LINE_8);
    const cv::Scalar fill(c.whiteFill ? 255 : 0);
    grey.rowRange(0, c.up).setTo(fill);
    // With down 1 this range is empty, and the outline keeps the last row.
    grey.rowRange(h - c.down + 1, h).setTo(fill);
    const cv::Range band(c.up, h - c.down + 1);
    grey(band, cv::Range(0, c.left)).setTo(fill);
    grey(band, cv::Range(w - c.right + 1, w)).setTo(fill);
    return inside;
}
