// Draws the program's default background picture (images/1.bmp) into the given path.
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    // A calm blue gradient with a faint answer-sheet grid, large enough for any screen it is stretched to.
    const int width = 1920, height = 1080;
    cv::Mat picture(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(y) / (height - 1);
        picture.row(y).setTo(cv::Scalar(200 - 60 * t, 150 - 50 * t, 90 - 40 * t));
    }
    for (int x = 0; x < width; x += 48)
        cv::line(picture, {x, 0}, {x, height - 1}, cv::Scalar(255, 255, 255), 1, cv::LINE_AA);
    for (int y = 0; y < height; y += 48)
        cv::line(picture, {0, y}, {width - 1, y}, cv::Scalar(255, 255, 255), 1, cv::LINE_AA);
    cv::Mat overlay = picture.clone();
    for (int i = 0; i < 12; ++i)
        cv::circle(overlay, {1200 + (i % 4) * 120, 300 + (i / 4) * 120}, 40, cv::Scalar(255, 255, 255), cv::FILLED,
                   cv::LINE_AA);
    cv::addWeighted(overlay, 0.25, picture, 0.75, 0, picture);
    return cv::imwrite(argv[1], picture) ? 0 : 1;
}
