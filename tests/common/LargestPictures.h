// The largest pictures a teacher brings: a phone photo of 48 million pixels, as it is and turned by its
// Exif block, and an A4 page scanned at 600 dpi in each format the folder grading lists but GIF.
#pragma once

#include "OrientedPictures.h"

#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace largest {

// A picture of a page in colour: smooth shades of paper, and a black block in its top left corner that
// tells which way it came out.
inline cv::Mat Page(cv::Size size)
{
    cv::Mat shades(12, 16, CV_8UC3);
    cv::randu(shades, 120, 250);
    cv::Mat page;
    cv::resize(shades, page, size, 0, 0, cv::INTER_LINEAR);
    page(cv::Rect(0, 0, size.width / 10, size.height / 10)).setTo(cv::Scalar::all(0));
    return page;
}

inline std::string Encoded(const cv::Mat& picture, const std::string& extension, const std::vector<int>& params = {})
{
    std::vector<unsigned char> bytes;
    cv::imencode(extension, picture, bytes, params);
    return {bytes.begin(), bytes.end()};
}

struct Picture {
    const char* what;
    const char* extension;  // as the folder grading lists it
    std::string bytes;
    cv::Size upright;       // the picture as decoded, turned as its Exif block says
    bool turned;            // its black block is in the top right corner
};

// Each picture made in its turn, so that no more than one is held at once besides what it is made of.
inline void ForEachLargestPicture(const std::function<void(const Picture&)>& take)
{
    const cv::Size photoSize(8000, 6000);
    const std::string photo = Encoded(Page(photoSize), ".jpg", {cv::IMWRITE_JPEG_QUALITY, 95});
    take({"a 48 MP phone photo", ".jpg", photo, photoSize, false});
    // Orientation 6: the camera was held upright, and the picture is turned a quarter clockwise to show.
    take({"a 48 MP phone photo turned by its Exif block", ".jpg",
          photo.substr(0, 2) + oriented::App1(std::string("Exif\0\0", 6) + oriented::ExifBlock(6)) + photo.substr(2),
          {photoSize.height, photoSize.width}, true});
    const cv::Size a4(4960, 7016);
    const cv::Mat scan = Page(a4);
    take({"an A4 page scanned at 600 dpi as JPEG", ".jpg", Encoded(scan, ".jpg", {cv::IMWRITE_JPEG_QUALITY, 95}), a4,
          false});
    take({"an A4 page scanned at 600 dpi as PNG", ".png", Encoded(scan, ".png", {cv::IMWRITE_PNG_COMPRESSION, 1}), a4,
          false});
    take({"an A4 page scanned at 600 dpi as BMP", ".bmp", Encoded(scan, ".bmp"), a4, false});
}

// Whether `grey` is the picture upright: black where its block is, paper in the middle.
inline bool ShowsUpright(const cv::Mat& grey, const Picture& picture)
{
    if (grey.size() != picture.upright || grey.type() != CV_8UC1)
        return false;
    const int x = picture.turned ? grey.cols - 1 - grey.cols / 20 : grey.cols / 20;
    return grey.at<unsigned char>(grey.rows / 20, x) < 30 && grey.at<unsigned char>(grey.rows / 2, grey.cols / 2) > 100;
}

} // namespace largest
