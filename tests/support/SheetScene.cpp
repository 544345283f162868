// Composes a test picture: background, a sheet in perspective, then light falloff, blur and noise.
#include "SheetScene.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kDarkBackground = 35;
constexpr int kBrightBackground = 200;
constexpr int kClutterBase = 110;
constexpr int kClutterShapes = 60;

cv::Mat DrawBackground(cv::Size size, SceneBackground kind, cv::RNG& rng)
{
    switch (kind) {
    case SceneBackground::Dark:
        return cv::Mat(size, CV_8UC1, cv::Scalar(kDarkBackground));
    case SceneBackground::Bright:
        return cv::Mat(size, CV_8UC1, cv::Scalar(kBrightBackground));
    case SceneBackground::Cluttered:
        break;
    }
    cv::Mat picture(size, CV_8UC1, cv::Scalar(kClutterBase));
    const int reach = std::max(size.width, size.height) / 6;
    for (int i = 0; i < kClutterShapes; ++i) {
        const cv::Point at(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const cv::Scalar grey(rng.uniform(0, 256));
        const int extent = rng.uniform(4, reach + 5);
        switch (rng.uniform(0, 3)) {
        case 0:
            cv::rectangle(picture, at, at + cv::Point(extent, rng.uniform(4, reach + 5)), grey, cv::FILLED);
            break;
        case 1:
            cv::circle(picture, at, extent / 2, grey, cv::FILLED, cv::LINE_AA);
            break;
        default:
            cv::line(picture, at, cv::Point(rng.uniform(0, size.width), rng.uniform(0, size.height)), grey,
                     rng.uniform(1, 6), cv::LINE_AA);
            break;
        }
    }
    return picture;
}

// The sheet centred in the picture, scaled so that its turned bounding box takes sheetShare of it.
std::array<cv::Point2f, 4> PlacedCorners(cv::Size sheet, const SceneOptions& options, cv::RNG& rng)
{
    const double theta = options.rotationDegrees * kPi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double boxWidth = sheet.width * std::abs(c) + sheet.height * std::abs(s);
    const double boxHeight = sheet.width * std::abs(s) + sheet.height * std::abs(c);
    const double scale = options.sheetShare * std::min(options.pictureSize.width / boxWidth,
                                                       options.pictureSize.height / boxHeight);
    const double halfWidth = scale * sheet.width / 2;
    const double halfHeight = scale * sheet.height / 2;
    const double topHalfWidth = halfWidth * (1.0 - options.perspective);
    const double jitter = options.cornerJitter * 2 * std::min(halfWidth, halfHeight);
    const cv::Point2d sheetCorners[4] = {
        {-topHalfWidth, -halfHeight}, {topHalfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    const cv::Point2d middle(options.pictureSize.width / 2.0, options.pictureSize.height / 2.0);

    std::array<cv::Point2f, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d p = sheetCorners[i] + cv::Point2d(rng.uniform(-jitter, jitter), rng.uniform(-jitter, jitter));
        // y grows downward, so this turns clockwise on screen.
        corners[i] = cv::Point2f(static_cast<float>(middle.x + c * p.x - s * p.y),
                                 static_cast<float>(middle.y + s * p.x + c * p.y));
    }
    return corners;
}

void ClampInto(std::array<cv::Point2f, 4>& corners, cv::Size size)
{
    for (cv::Point2f& p : corners) {
        p.x = std::clamp(p.x, 0.0f, static_cast<float>(size.width - 1));
        p.y = std::clamp(p.y, 0.0f, static_cast<float>(size.height - 1));
    }
}

// Light falls off linearly along a random direction, down to 1 - strength on the far side.
void ApplyUnevenLight(cv::Mat& picture, double strength, cv::RNG& rng)
{
    const double angle = rng.uniform(0.0, 2 * kPi);
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    const double span = std::abs(dx) * picture.cols + std::abs(dy) * picture.rows;
    const double start = std::min(0.0, dx * picture.cols) + std::min(0.0, dy * picture.rows);
    for (int y = 0; y < picture.rows; ++y) {
        uchar* row = picture.ptr<uchar>(y);
        for (int x = 0; x < picture.cols; ++x) {
            const double along = (dx * x + dy * y - start) / span;
            row[x] = cv::saturate_cast<uchar>(row[x] * (1.0 - strength * along));
        }
    }
}

void AddNoise(cv::Mat& picture, double sigma, cv::RNG& rng)
{
    cv::Mat noise(picture.size(), CV_32F);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, sigma);
    cv::Mat noisy;
    picture.convertTo(noisy, CV_32F);
    noisy += noise;
    noisy.convertTo(picture, CV_8U);
}

} // namespace

PlacedSheet PlaceInScene(const cv::Mat& sheet, const SceneOptions& options)
{
    cv::RNG rng(options.seed);
    PlacedSheet placed;
    placed.picture = DrawBackground(options.pictureSize, options.background, rng);

    std::array<cv::Point2f, 4> corners =
        options.corners ? *options.corners : PlacedCorners(sheet.size(), options, rng);
    ClampInto(corners, options.pictureSize);

    // The sheet's outer pixel edges, so that its boundary lands on the corners.
    const float right = static_cast<float>(sheet.cols) - 0.5f;
    const float bottom = static_cast<float>(sheet.rows) - 0.5f;
    const cv::Point2f edges[4] = {{-0.5f, -0.5f}, {right, -0.5f}, {right, bottom}, {-0.5f, bottom}};
    const cv::Mat homography = cv::getPerspectiveTransform(edges, corners.data());
    cv::warpPerspective(sheet, placed.picture, homography, options.pictureSize, cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);

    if (options.unevenLight > 0.0)
        ApplyUnevenLight(placed.picture, options.unevenLight, rng);
    if (options.blurSigma > 0.0)
        cv::GaussianBlur(placed.picture, placed.picture, cv::Size(), options.blurSigma);
    if (options.noiseSigma > 0.0)
        AddNoise(placed.picture, options.noiseSigma, rng);

    for (int i = 0; i < 4; ++i)
        placed.corners[i] = cv::Point(static_cast<int>(std::lround(corners[i].x)),
                                      static_cast<int>(std::lround(corners[i].y)));
    return placed;
}
