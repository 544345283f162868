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

constexpr int kBlackLid = 18;
constexpr int kWhiteLid = 250;
constexpr int kWoodGrey = 120;
constexpr double kWoodSwell = 25.0;   // grey levels of the slow brightness swells
constexpr double kWoodGrain = 12.0;   // grey levels of the fine grain along the boards
constexpr int kStripeDark = 60;
constexpr int kStripeLight = 170;

// Sixty filled rectangles, circles and lines of random grey on mid-grey; with an 800 x 600
// picture, reach is 133 and each extent falls between 4 and 137 pixels.
cv::Mat DrawClutter(cv::Size size, cv::RNG& rng)
{
    cv::Mat picture(size, CV_8UC1, cv::Scalar(kClutterBase));
    const int reach = std::max(size.width, size.height) / 6;
    for (int i = 0; i < kClutterShapes; ++i) {
        const cv::Point at(rng.uniform(0, size.width), rng.uniform(0, size.height));
        const cv::Scalar grey(rng.uniform(0, 256));
        const int extent = rng.uniform(4, reach + 5);
        switch (rng.uniform(0, 3)) {
        case 0:
            // Rectangles may run past the picture's edge; the drawing call clips them.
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

// Random values on a small grid, smoothly enlarged to `size`.
cv::Mat SmoothNoise(cv::Size grid, cv::Size size, cv::RNG& rng)
{
    cv::Mat coarse(grid, CV_32F);
    // The coarse grid gets standard normal values, so the weights applied to it by the callers set
    // the size of its swings in grey levels.
    rng.fill(coarse, cv::RNG::NORMAL, 0.0, 1.0);
    cv::Mat smooth;
    // Cubic enlargement gives smooth hills between the coarse values and may overshoot them
    // slightly.
    cv::resize(coarse, smooth, size, 0, 0, cv::INTER_CUBIC);
    return smooth;
}

// A wooden desk: slow swells of brightness and a fine grain running along the boards.
cv::Mat DrawWood(cv::Size size, cv::RNG& rng)
{
    // The swell grid is 8 x 6, so brightness drifts slowly; the grain grid keeps the full height
    // but only a fortieth of the width, so it changes from row to row but slowly along a row,
    // giving streaks that run across.
    const cv::Mat swell = SmoothNoise({8, 6}, size, rng);
    const cv::Mat grain = SmoothNoise({std::max(4, size.width / 40), size.height}, size, rng);
    // Grey 120 plus 25 times the swell and 12 times the grain; the conversion to 8 bits saturates
    // values outside 0 to 255.
    cv::Mat wood = kWoodGrey + kWoodSwell * swell + kWoodGrain * grain;
    wood.convertTo(wood, CV_8U);
    return wood;
}

// A striped cloth: soft-edged stripes of a random width and direction.
cv::Mat DrawStripes(cv::Size size, cv::RNG& rng)
{
    // The period is 2% to 6% of the width, 16 to 48 pixels for an 800-pixel picture.
    const double period = size.width * rng.uniform(0.02, 0.06);
    const double angle = rng.uniform(0.0, kPi);
    const double dx = std::cos(angle) * 2 * kPi / period;
    const double dy = std::sin(angle) * 2 * kPi / period;
    const double middle = (kStripeDark + kStripeLight) / 2.0;
    const double swing = (kStripeLight - kStripeDark) / 2.0;
    cv::Mat picture(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y) {
        uchar* row = picture.ptr<uchar>(y);
        for (int x = 0; x < size.width; ++x) {
            // Scaling the sine by 2.5 before clamping flattens each stripe into a plateau wherever
            // the sine passes 0.4, leaving soft edges only near its zero crossings.
            const double wave = std::clamp(2.5 * std::sin(dx * x + dy * y), -1.0, 1.0);
            // The wave maps onto 115 plus or minus 55, so stripes run from 60 to 170.
            row[x] = cv::saturate_cast<uchar>(middle + swing * wave);
        }
    }
    return picture;
}

cv::Mat DrawBackground(cv::Size size, SceneBackground kind, cv::RNG& rng)
{
    switch (kind) {
    case SceneBackground::Dark: return cv::Mat(size, CV_8UC1, cv::Scalar(kDarkBackground));
    case SceneBackground::Bright: return cv::Mat(size, CV_8UC1, cv::Scalar(kBrightBackground));
    case SceneBackground::BlackLid: return cv::Mat(size, CV_8UC1, cv::Scalar(kBlackLid));
    case SceneBackground::WhiteLid: return cv::Mat(size, CV_8UC1, cv::Scalar(kWhiteLid));
    case SceneBackground::Textured: return DrawWood(size, rng);
    case SceneBackground::Striped: return DrawStripes(size, rng);
    // Cluttered leaves the switch and gets the clutter drawn after it, as would any value not
    // listed.
    case SceneBackground::Cluttered: break;
    }
    return DrawClutter(size, rng);
}

// The sheet centred in the picture, scaled so that its turned bounding box takes sheetShare of it.
std::array<cv::Point2f, 4> PlacedCorners(cv::Size sheet, const SceneOptions& options, cv::RNG& rng)
{
    const double theta = options.rotationDegrees * kPi / 180.0;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // The bounding box of the turned sheet: at 90 degrees a 640 x 800 sheet needs an 800 x 640
    // box.
    const double boxWidth = sheet.width * std::abs(c) + sheet.height * std::abs(s);
    const double boxHeight = sheet.width * std::abs(s) + sheet.height * std::abs(c);
    // The box is fitted whole and then shrunk to sheetShare: an unturned 640 x 800 sheet in 800 x
    // 600 with share 0.8 gets 0.8 * min(1.25, 0.75) = 0.6.
    const double scale = options.sheetShare * std::min(options.pictureSize.width / boxWidth,
                                                       options.pictureSize.height / boxHeight);
    const double halfWidth = scale * sheet.width / 2;
    const double halfHeight = scale * sheet.height / 2;
    // Perspective only narrows the top edge; the bottom keeps the full width.
    const double topHalfWidth = halfWidth * (1.0 - options.perspective);
    // Each corner may move up to cornerJitter times the shorter side in x and in y independently.
    const double jitter = options.cornerJitter * 2 * std::min(halfWidth, halfHeight);
    const cv::Point2d sheetCorners[4] = {
        {-topHalfWidth, -halfHeight}, {topHalfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    const cv::Point2d middle(options.pictureSize.width / 2.0, options.pictureSize.height / 2.0);

    std::array<cv::Point2f, 4> corners;
    for (int i = 0; i < 4; ++i) {
        // Each jittered corner is turned about the sheet's centre by the standard rotation and
        // then moved to the picture's middle.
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
        // Corners are clamped to the last pixel, so a sheet larger than the picture is squeezed at
        // its edges.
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
    // span and start are the range of the direction's projection over the picture, so along runs
    // from 0 at the brightest corner to about 1 at the opposite one; with strength 0.3 that far
    // corner keeps 70% of its grey.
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
    // Converting back to 8 bits saturates, so noise near black or white is clipped.
    noisy.convertTo(picture, CV_8U);
}

} // namespace

PlacedSheet PlaceInScene(const cv::Mat& sheet, const SceneOptions& options)
{
    // One generator drives every random step in a fixed order: background, corners, light and
    // noise. Given corners draw nothing, so the same seed then gives a different light direction
    // and noise than a placed sheet.
    cv::RNG rng(options.seed);
    PlacedSheet placed;
    placed.picture = DrawBackground(options.pictureSize, options.background, rng);

    std::array<cv::Point2f, 4> corners =
        options.corners ? *options.corners : PlacedCorners(sheet.size(), options, rng);
    // Both given and computed corners are clamped into the picture.
    ClampInto(corners, options.pictureSize);

    // The print's outer pixel edges on the paper, so that its boundary lands on the corners.
    const int margin = static_cast<int>(std::lround(options.paperMargin * std::min(sheet.cols, sheet.rows)));
    cv::Mat paper = sheet;
    if (margin > 0)
        cv::copyMakeBorder(sheet, paper, margin, margin, margin, margin, cv::BORDER_CONSTANT,
                           cv::Scalar(options.paperGrey));
    // Pixel centres sit at whole coordinates, so the print's outer edge lies half a pixel outside
    // its first and last pixel; mapping these edges onto the corners puts the print's boundary
    // exactly on them, and the equal margin lets the top reuse left.
    const float left = static_cast<float>(margin) - 0.5f;
    const float right = static_cast<float>(margin + sheet.cols) - 0.5f;
    const float bottom = static_cast<float>(margin + sheet.rows) - 0.5f;
    const cv::Point2f edges[4] = {{left, left}, {right, left}, {right, bottom}, {left, bottom}};
    const cv::Mat homography = cv::getPerspectiveTransform(edges, corners.data());
    // The transparent border leaves every picture pixel outside the warped paper as the background
    // already drawn there.
    cv::warpPerspective(paper, placed.picture, homography, options.pictureSize, cv::INTER_LINEAR,
                        cv::BORDER_TRANSPARENT);

    // Light falls first, then blur, then noise, so the noise stays sharp and is not blurred away.
    if (options.unevenLight > 0.0)
        ApplyUnevenLight(placed.picture, options.unevenLight, rng);
    if (options.blurSigma > 0.0)
        cv::GaussianBlur(placed.picture, placed.picture, cv::Size(), options.blurSigma);
    if (options.noiseSigma > 0.0)
        AddNoise(placed.picture, options.noiseSigma, rng);

    // The reported corners are the clamped positions, rounded to whole pixels.
    for (int i = 0; i < 4; ++i)
        placed.corners[i] = cv::Point(static_cast<int>(std::lround(corners[i].x)),
                                      static_cast<int>(std::lround(corners[i].y)));
    return placed;
}
