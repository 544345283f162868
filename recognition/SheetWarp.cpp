// Perspective correction, orientation by the dark corner, and rotation of grey sheet images.
#include "SheetWarp.h"

#include <algorithm>
#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "HELP/lsq_homog.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kOrientationBox = 20;

// Bilinear value at (sx, sy), or `outside` when the four pixels it needs are not all in the image.
// The range test on the coordinates themselves is the test on their floors (NaN fails it), so the
// floor is a plain truncation of a non-negative value and no library call is made per pixel.
uchar SampleBilinear(const cv::Mat& grey, double sx, double sy, uchar outside)
{
    if (!(sx >= 0 && sx < grey.cols - 1 && sy >= 0 && sy < grey.rows - 1))
        return outside;
    const int x0 = static_cast<int>(sx);
    const int y0 = static_cast<int>(sy);
    const double fx = sx - x0;
    const double fy = sy - y0;
    const uchar* top = grey.ptr<uchar>(y0);
    const uchar* bottom = grey.ptr<uchar>(y0 + 1);
    const int p00 = top[x0], p01 = top[x0 + 1], p10 = bottom[x0], p11 = bottom[x0 + 1];
    const double value = p00 + (p01 - p00) * fx + (p10 - p00) * fy + (p11 + p00 - p01 - p10) * fx * fy;
    return static_cast<uchar>(static_cast<int>(value));
}

int SquaredDistance(cv::Point a, cv::Point b)
{
    const int dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double Distance(cv::Point a, cv::Point b)
{
    return std::sqrt(static_cast<double>(SquaredDistance(a, b)));
}

// The crop of `box` from the picture: a view when the box lies inside, as the corners should;
// otherwise a copy in which the parts outside the picture are 0 (a stray corner must not make the
// region access throw).
cv::Mat CropBox(const cv::Mat& picture, const cv::Rect& box)
{
    if ((box & cv::Rect(0, 0, picture.cols, picture.rows)) == box)
        return picture(box);
    cv::Mat crop = cv::Mat::zeros(box.size(), picture.type());
    const cv::Rect inside = box & cv::Rect(0, 0, picture.cols, picture.rows);
    if (!inside.empty())
        picture(inside).copyTo(crop(inside - box.tl()));
    return crop;
}

}  // namespace

int ArgMin(const int* values, int n, int* smallest)
{
    int index = 0;
    for (int i = 1; i < n; ++i) {
        if (values[i] < values[index])
            index = i;
    }
    *smallest = values[index];
    return index;
}

cv::Mat WarpSheet(const cv::Mat& picture, const CornerList& corners)
{
    if (picture.empty())
        return {};
    CV_Assert(picture.type() == CV_8UC1);
    int minX = 1000000, minY = 1000000, maxX = -1000000, maxY = -1000000;
    for (const cv::Point& corner : corners) {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxX = std::max(maxX, corner.x);
        maxY = std::max(maxY, corner.y);
    }
    const cv::Rect box(minX, minY, maxX - minX + 1, maxY - minY + 1);
    const cv::Mat crop = CropBox(picture, box);
    CornerList local;
    for (int i = 0; i < 4; ++i)
        local[i] = corners[i] - box.tl();

    int distances[4];
    for (int i = 0; i < 4; ++i)
        distances[i] = SquaredDistance(local[i], {0, 0});
    int nearest = 0;
    const int topLeft = ArgMin(distances, 4, &nearest);
    const cv::Point cropBottomLeft(0, crop.rows);
    const int next = (topLeft + 1) % 4;
    const int previous = (topLeft + 3) % 4;
    const int bottomLeft = SquaredDistance(local[previous], cropBottomLeft) < SquaredDistance(local[next], cropBottomLeft)
                               ? previous
                               : next;
    const int bottomRight = (2 * bottomLeft - topLeft + 4) % 4;
    const int topRight = (2 * bottomRight - bottomLeft + 4) % 4;

    const int height = static_cast<int>(std::nearbyint(Distance(local[topLeft], local[bottomLeft])));
    const int width = static_cast<int>(std::nearbyint(Distance(local[bottomLeft], local[bottomRight])));
    const cv::Point2d source[4] = {{0, 0}, {0, double(height)}, {double(width), double(height)}, {double(width), 0}};
    const cv::Point2d destination[4] = {local[topLeft], local[bottomLeft], local[bottomRight], local[topRight]};
    const cv::Mat homography = lsq_homog(source, destination, 4);
    const double* h = homography.ptr<double>();

    cv::Mat sheet(height + 1, width + 1, CV_8UC1);
    for (int row = 0; row <= height; ++row) {
        uchar* out = sheet.ptr<uchar>(row);
        for (int column = 0; column <= width; ++column) {
            const double u = h[0] * column + h[1] * row + h[2];
            const double v = h[3] * column + h[4] * row + h[5];
            const double w = h[6] * column + h[7] * row + h[8];
            out[column] = SampleBilinear(crop, u / w, v / w, 0);
        }
    }
    return sheet;
}

cv::Mat NormalizeOrientation(const cv::Mat& sheet)
{
    if (sheet.cols < kOrientationBox || sheet.rows < kOrientationBox)
        return {};
    // Top-left, bottom-left, bottom-right, top-right: turning clockwise by 0, 90, 180 or 270 degrees
    // brings that corner to the top left.
    const cv::Point boxOrigins[4] = {{0, 0},
                                     {0, sheet.rows - kOrientationBox},
                                     {sheet.cols - kOrientationBox, sheet.rows - kOrientationBox},
                                     {sheet.cols - kOrientationBox, 0}};
    int sums[4];
    for (int i = 0; i < 4; ++i) {
        const cv::Rect box(boxOrigins[i], cv::Size(kOrientationBox, kOrientationBox));
        sums[i] = static_cast<int>(cv::sum(sheet(box))[0]);
    }
    int darkest = 0;
    const int corner = ArgMin(sums, 4, &darkest);
    return RotateImage(sheet, 90.0 * corner, 0);
}

cv::Mat RotateImage(const cv::Mat& image, double angleDegrees, int fill)
{
    if (image.empty())
        return {};
    cv::Mat grey = image;
    if (image.channels() == 3)
        cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    else if (image.channels() == 4)
        cv::cvtColor(image, grey, cv::COLOR_BGRA2GRAY);
    CV_Assert(grey.type() == CV_8UC1);

    const double theta = angleDegrees * kPi / 180;
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    // Centre-based coordinates, x to the right and y upward; the extents are those of pixel centres.
    const double a = (grey.cols - 1) / 2.0;
    const double b = (grey.rows - 1) / 2.0;
    const cv::Point2d sourceCorners[4] = {{-a, b}, {a, b}, {-a, -b}, {a, -b}};
    cv::Point2d turned[4];
    for (int i = 0; i < 4; ++i)
        turned[i] = {c * sourceCorners[i].x + s * sourceCorners[i].y, -s * sourceCorners[i].x + c * sourceCorners[i].y};
    double minX = turned[0].x, maxY = turned[0].y;
    for (const cv::Point2d& p : turned) {
        minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const int width = static_cast<int>(
        std::nearbyint(std::max(std::abs(turned[3].x - turned[0].x), std::abs(turned[2].x - turned[1].x))));
    const int height = static_cast<int>(
        std::nearbyint(std::max(std::abs(turned[3].y - turned[0].y), std::abs(turned[2].y - turned[1].y))));

    cv::Mat rotated(height, width, CV_8UC1);
    const uchar outside = cv::saturate_cast<uchar>(fill);
    for (int i = 0; i < height; ++i) {
        uchar* out = rotated.ptr<uchar>(i);
        for (int j = 0; j < width; ++j) {
            const double x = j + minX;
            const double y = maxY - i;
            out[j] = SampleBilinear(grey, c * x - s * y + a, b - (s * x + c * y), outside);
        }
    }
    return rotated;
}
