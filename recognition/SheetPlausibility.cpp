// Whether a found sheet plausibly is the layout the right way up, before any of it is read.
#include "SheetPlausibility.h"

#include "BorderProfile.h"
#include "Card.h"
#include "RecognitionStatus.h"
#include "SheetTypeFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

namespace qmk {
namespace {

constexpr double kMinCellPixels = 4.0;
// The middle of a cell: this share of the cell is left out on each side.
constexpr double kCellInset = 0.25;
// The mark's middle is at most this share as light as the middle of the other corners' median.
constexpr double kMarkShare = 0.5;
// The border is looked for about once a cell along each side, from half a cell off each corner. It
// must be found within the tolerance of the side at this share of the points between the ends, and
// never missed at more than this many of them in a row (a side that leaves the border for a stretch
// is not the sheet's). At the ends, both sides must find it at every corner but one (the orientation
// mark darkens its corner).
constexpr double kBorderShareNeeded = 0.7;
constexpr int kMostMissesInRow = 2;
constexpr int kMinBorderSamples = 4;
constexpr int kCornersMet = 3;
constexpr double kToleranceCells = 0.3;
constexpr double kMinTolerancePixels = 1.5;

// Mean grey of the middle of cell (column, row) of the upright sheet, counted from 1.
double CellMiddle(const cv::Mat& sheet, double cellWidth, double cellHeight, int column, int row)
{
    const auto span = [](double from, double to, int length) {
        const int first = std::clamp(static_cast<int>(std::floor(from)), 0, length - 1);
        return cv::Range(first, std::clamp(static_cast<int>(std::ceil(to)), first + 1, length));
    };
    return cv::mean(sheet(span((row - 1 + kCellInset) * cellHeight, (row - kCellInset) * cellHeight, sheet.rows),
                          span((column - 1 + kCellInset) * cellWidth, (column - kCellInset) * cellWidth, sheet.cols)))[0];
}

bool MarkAtTopLeft(const cv::Mat& sheet, const Card& card, double cellWidth, double cellHeight)
{
    const int columns = card.getxnum();
    const int rows = card.getynum();
    std::array<double, 3> others = {CellMiddle(sheet, cellWidth, cellHeight, columns, 1),
                                    CellMiddle(sheet, cellWidth, cellHeight, 1, rows),
                                    CellMiddle(sheet, cellWidth, cellHeight, columns, rows)};
    std::sort(others.begin(), others.end());
    return CellMiddle(sheet, cellWidth, cellHeight, 1, 1) < kMarkShare * others[1];
}

// Where the printed border is found along one side of the quadrilateral: at each sample point in
// order, whether the thin dark line lies within the tolerance of the side, on its outward side.
std::vector<bool> BorderAlong(const cv::Mat& picture, cv::Point2d a, cv::Point2d b, cv::Point2d outward, double cell,
                              int darkOffset)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const std::optional<cv::Point2d> normal = NormalToward(a, b, outward);
    if (!normal || length < 2 * cell)
        return {};
    const double tolerance = std::max(kMinTolerancePixels, kToleranceCells * cell);
    const int samples = std::max(kMinBorderSamples, static_cast<int>(std::lround(length / cell)));
    const cv::Point2d along = (b - a) / length;
    const double step = (length - cell) / (samples - 1);
    std::vector<bool> found;
    for (int i = 0; i < samples; ++i) {
        const std::optional<double> edge =
            ThinLineEdge(picture, a + along * (cell / 2 + i * step), *normal, darkOffset);
        found.push_back(edge && std::abs(*edge) <= tolerance);
    }
    return found;
}

bool RunsBetweenTheEnds(const std::vector<bool>& found)
{
    int hits = 0;
    int missesInRow = 0;
    for (std::size_t i = 1; i + 1 < found.size(); ++i) {
        if (found[i]) {
            ++hits;
            missesInRow = 0;
        } else if (++missesInRow > kMostMissesInRow) {
            return false;
        }
    }
    return hits >= kBorderShareNeeded * static_cast<double>(found.size() - 2);
}

bool BorderAlongSides(const cv::Mat& picture, const CornerList& corners, double cell, int darkOffset)
{
    cv::Point2d centre;
    for (const cv::Point& corner : corners)
        centre += cv::Point2d(corner) * 0.25;
    std::array<std::vector<bool>, 4> sides;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d a(corners[i]);
        const cv::Point2d b(corners[(i + 1) % 4]);
        sides[i] = BorderAlong(picture, a, b, (a + b) * 0.5 - centre, cell, darkOffset);
        if (sides[i].empty() || !RunsBetweenTheEnds(sides[i]))
            return false;
    }
    // Corner i is where side i - 1 ends and side i begins.
    int met = 0;
    for (int i = 0; i < 4; ++i)
        met += sides[(i + 3) % 4].back() && sides[i].front();
    return met >= kCornersMet;
}

} // namespace

std::optional<int> SheetRefusal(const cv::Mat& picture, const CornerList& corners, const cv::Mat& sheet,
                                const Card& card, int darkOffset)
{
    if (picture.empty() || picture.type() != CV_8UC1 || sheet.empty() || sheet.type() != CV_8UC1
        || card.getxnum() < 3 || card.getynum() < 3)
        return RecognitionStatus::kSheetImplausible;
    const double cellWidth = static_cast<double>(sheet.cols) / card.getxnum();
    const double cellHeight = static_cast<double>(sheet.rows) / card.getynum();
    if (cellWidth < kMinCellPixels || cellHeight < kMinCellPixels)
        return RecognitionStatus::kSheetImplausible;
    // The border first: at corners that are not the printed border's, the mark cannot be where it belongs
    // either, and it is the corners the teacher can do something about.
    if (!BorderAlongSides(picture, corners, std::min(cellWidth, cellHeight), darkOffset))
        return RecognitionStatus::kNoPrintedBorder;
    if (!MarkAtTopLeft(sheet, card, cellWidth, cellHeight))
        return RecognitionStatus::kNoOrientationMark;
    // The sheet type last: it is judged on the cells of the upright sheet.
    if (!SheetFitsLayout(sheet, card))
        return RecognitionStatus::kWrongSheetType;
    return std::nullopt;
}

} // namespace qmk
