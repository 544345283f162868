// Black-border cut: which lines are treated, and where each end's dark pixels are cut off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "BlackBorderCut.h"

namespace {

constexpr int kNothingDark = 0;

// A sawtooth that changes whenever a line is resampled.
int Sawtooth(int i)
{
    return (i * 37) % 251;
}

// Whether CutBlackBorder changes the given row (or column): the picture varies only along rows (or
// columns), so resampling the other direction leaves it alone, and with nothing dark every treated
// line is still stretched by one pixel.
bool LineTreated(cv::Size size, int n, bool cornerOnly, double scale, bool row, int index)
{
    cv::Mat image(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            image.at<uchar>(y, x) = static_cast<uchar>(Sawtooth(row ? x : y));
    const cv::Mat original = image.clone();
    CutBlackBorder(image, n, cornerOnly, scale, kNothingDark);
    // Look only across the middle of the other direction, which no band reaches.
    const cv::Mat line = row ? image.row(index).colRange(size.width * 2 / 5, size.width * 3 / 5)
                             : image.col(index).rowRange(size.height * 2 / 5, size.height * 3 / 5);
    const cv::Mat before = row ? original.row(index).colRange(size.width * 2 / 5, size.width * 3 / 5)
                               : original.col(index).rowRange(size.height * 2 / 5, size.height * 3 / 5);
    return cv::countNonZero(line != before) > 0;
}

// Linear resampling of a line to `length` pixels with pixel-centre alignment, rounded to integers.
std::vector<int> Stretch(const std::vector<int>& segment, int length)
{
    const double ratio = static_cast<double>(segment.size()) / length;
    std::vector<int> stretched(length);
    for (int i = 0; i < length; ++i) {
        double position = (i + 0.5) * ratio - 0.5;
        position = std::clamp(position, 0.0, static_cast<double>(segment.size() - 1));
        const int left = static_cast<int>(position);
        const int right = std::min(left + 1, static_cast<int>(segment.size()) - 1);
        const double weight = position - left;
        stretched[i] = static_cast<int>(std::lround(segment[left] * (1 - weight) + segment[right] * weight));
    }
    return stretched;
}

std::vector<int> Slice(const std::vector<int>& line, int first, int last)
{
    return {line.begin() + first, line.begin() + last + 1};
}

}  // namespace

TEST(CutBlackBorder, CornerOnlyTreatsTheEdgeBands)
{
    // 400 wide, 600 high, N = 3, s = 0.25: rows below 150 and above 450, columns below 100 and above 300.
    const cv::Size size(400, 600);
    const std::pair<int, bool> rows[] = {{0, true}, {149, true}, {150, false}, {300, false},
                                         {450, false}, {451, true}, {599, true}};
    for (const auto& [row, treated] : rows)
        EXPECT_EQ(LineTreated(size, 3, true, 0.25, true, row), treated) << "row " << row;
    const std::pair<int, bool> columns[] = {{0, true}, {99, true}, {100, false}, {300, false}, {301, true}, {399, true}};
    for (const auto& [column, treated] : columns)
        EXPECT_EQ(LineTreated(size, 3, true, 0.25, false, column), treated) << "column " << column;
}

TEST(CutBlackBorder, WholeSheetWhenCornerOnlyIsOffOrTheBandIsNarrowerThanTheDepth)
{
    struct Case {
        std::string name;
        cv::Size size;
        int n;
        bool cornerOnly;
        double scale;
        bool everything;
    };
    const Case cases[] = {
        {"bands only", {400, 600}, 3, true, 0.25, false},
        {"corner-only off", {400, 600}, 3, false, 0.25, true},
        {"depth reaches the column band", {120, 300}, 15, true, 0.1, true},
        {"depth reaches the row band", {600, 100}, 15, true, 0.1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineTreated(c.size, c.n, c.cornerOnly, c.scale, true, c.size.height / 2), c.everything) << c.name;
        EXPECT_EQ(LineTreated(c.size, c.n, c.cornerOnly, c.scale, false, c.size.width / 2), c.everything) << c.name;
    }
}

TEST(CutBlackBorder, DarkEndPixelsAreCutWithEachEndsOffsets)
{
    // N = 3. The left end keeps one of its k dark pixels (starts at k - 1), the top end does not (starts
    // at t); the far ends examine N + 1 pixels and keep the line's length minus the count minus one.
    struct Case {
        std::string name;
        std::vector<int> head;  // the first three pixels of every line
        int darkTail;           // trailing dark pixels
        int rowFirst, columnFirst, farCount;
    };
    const Case cases[] = {
        {"no dark pixel", {200, 200, 200}, 0, 0, 0, 0},
        {"dark at the edge", {0, 200, 200}, 0, 0, 1, 0},
        {"dark inside the end", {200, 0, 200}, 0, 0, 1, 0},
        {"two dark apart", {0, 200, 0}, 0, 1, 2, 0},
        {"all dark", {0, 0, 0}, 0, 2, 3, 0},
        {"dark far end", {200, 200, 200}, 6, 0, 0, 4},
    };
    constexpr int kLength = 40, kDepth = 3, kDarkThreshold = 50;
    // Each of the two resamplings may round one grey level away; a start one pixel off moves the
    // ramp by five.
    constexpr int kResampleTolerance = 2;
    for (const Case& c : cases) {
        std::vector<int> line(kLength);
        for (int i = 0; i < kLength; ++i)
            line[i] = i < 3 ? c.head[i] : (i >= kLength - c.darkTail ? 0 : 60 + 5 * (i - 3));
        for (bool row : {true, false}) {
            const int first = row ? c.rowFirst : c.columnFirst;
            const std::vector<int> nearCut = Stretch(Slice(line, first, kLength - 2), kLength);
            const std::vector<int> expected = Stretch(Slice(nearCut, 0, kLength - c.farCount - 2), kLength);

            // Every line across is the same, so the pass across leaves the lines under test alone.
            cv::Mat image(row ? cv::Size(kLength, 10) : cv::Size(10, kLength), CV_8UC1);
            for (int i = 0; i < kLength; ++i)
                (row ? image.col(i) : image.row(i)).setTo(line[i]);
            CutBlackBorder(image, kDepth, false, 0.25, kDarkThreshold);
            const cv::Mat result = row ? image.row(5) : image.col(5).t();
            for (int i = 0; i < kLength; ++i)
                EXPECT_NEAR(result.at<uchar>(i), expected[i], kResampleTolerance) << c.name << (row ? " row" : " column") << " pixel " << i;
        }
    }
}

TEST(CutBlackBorder, ImagesTooSmallForTheDepthAreLeftAlone)
{
    cv::Mat image(20, 5, CV_8UC1, cv::Scalar(0));
    image.col(2).setTo(200);
    const cv::Mat original = image.clone();
    CutBlackBorder(image, 3, false, 0.25, 50);
    EXPECT_EQ(cv::countNonZero(image != original), 0);
}
