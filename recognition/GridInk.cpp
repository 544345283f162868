// Where the ink lies on a rectified sheet, on a layout's grid: pencil marks and printed text.
#include "GridInk.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace qmk {
namespace {

// Shares of a cell. The middle window holds a fill, a letter or a question number whole and stays
// clear of a bubble's outline; the arc bands hold the top and bottom of the outline; the paper probes
// lie in the gaps between the bubbles of neighbouring cells.
constexpr double kMiddleHalfWidth = 0.25;
constexpr double kMiddleHalfHeight = 0.15;
constexpr double kArcsFrom = 0.24;
constexpr double kArcsTo = 0.42;
constexpr double kGapFrom = 0.44;
constexpr double kGapTo = 0.58;
constexpr double kGapHalfHeight = 0.2;  // of the probes left and right of the middle
// Printed ink takes less than a tenth of the paper's brightness off a cell's middle, a fill more
// than half of it.
constexpr double kMarkDarkness = 0.15;

// Mean grey of rectangles of a picture, from its integral image.
class AreaMeans {
public:
    explicit AreaMeans(const cv::Mat& picture) { cv::integral(picture, m_sums, CV_64F); }

    // Rounded to whole pixels, clipped to the picture, at least one pixel each way.
    double mean(double left, double right, double top, double bottom) const
    {
        const int width = m_sums.cols - 1;
        const int height = m_sums.rows - 1;
        const int x0 = std::clamp(static_cast<int>(std::lround(left)), 0, width - 1);
        const int x1 = std::clamp(static_cast<int>(std::lround(right)), x0 + 1, width);
        const int y0 = std::clamp(static_cast<int>(std::lround(top)), 0, height - 1);
        const int y1 = std::clamp(static_cast<int>(std::lround(bottom)), y0 + 1, height);
        const double sum = m_sums.at<double>(y1, x1) - m_sums.at<double>(y0, x1) - m_sums.at<double>(y1, x0)
                           + m_sums.at<double>(y0, x0);
        return sum / ((x1 - x0) * (y1 - y0));
    }

private:
    cv::Mat m_sums;
};

// The windows of a grid with cells of w x h pixels, placed by the centre of a cell or any point.
class GridWindows {
public:
    GridWindows(const cv::Mat& sheet, double cellWidth, double cellHeight)
        : m_means(sheet), m_w(cellWidth), m_h(cellHeight)
    {
    }

    double middle(double x, double y) const
    {
        return band(x, y - kMiddleHalfHeight * m_h, y + kMiddleHalfHeight * m_h);
    }

    double arcs(double x, double y) const
    {
        return (band(x, y - kArcsTo * m_h, y - kArcsFrom * m_h) + band(x, y + kArcsFrom * m_h, y + kArcsTo * m_h)) / 2;
    }

    // The brightest of the four gaps around a cell: a mark or a neighbour's bubble darkens some.
    double paper(double x, double y) const
    {
        const double sideTop = y - kGapHalfHeight * m_h;
        const double sideBottom = y + kGapHalfHeight * m_h;
        return std::max({band(x, y - kGapTo * m_h, y - kGapFrom * m_h), band(x, y + kGapFrom * m_h, y + kGapTo * m_h),
                         m_means.mean(x - kGapTo * m_w, x - kGapFrom * m_w, sideTop, sideBottom),
                         m_means.mean(x + kGapFrom * m_w, x + kGapTo * m_w, sideTop, sideBottom)});
    }

private:
    double band(double x, double top, double bottom) const
    {
        return m_means.mean(x - kMiddleHalfWidth * m_w, x + kMiddleHalfWidth * m_w, top, bottom);
    }

    AreaMeans m_means;
    double m_w;
    double m_h;
};

// Darkness of the middle window at every half-cell step across the inner cells, against the paper
// of the brightest cell it touches.
class HalfCellDarkness {
public:
    HalfCellDarkness(int columns, int rows) : m_columns(2 * columns - 1), m_rows(2 * rows - 1)
    {
        m_darkness.assign(static_cast<std::size_t>(m_columns) * m_rows, 0.0);
    }

    // The inner cells span half-cell steps 3 .. 2 * cells - 3.
    bool inside(int i, int j) const { return i >= 3 && j >= 3 && i <= m_columns - 2 && j <= m_rows - 2; }
    double& at(int i, int j) { return m_darkness[static_cast<std::size_t>((j - 1) * m_columns + i - 1)]; }
    double at(int i, int j) const { return m_darkness[static_cast<std::size_t>((j - 1) * m_columns + i - 1)]; }

    // A mark: darker than print, and no step around it darker still.
    bool markAt(int i, int j) const
    {
        const double here = at(i, j);
        if (here < kMarkDarkness)
            return false;
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                if ((di || dj) && inside(i + di, j + dj) && at(i + di, j + dj) > here)
                    return false;
            }
        }
        return true;
    }

private:
    int m_columns;
    int m_rows;
    std::vector<double> m_darkness;
};

} // namespace

GridInk MeasureGridInk(const cv::Mat& sheet, int columns, int rows)
{
    GridInk ink;
    ink.cells.resize(static_cast<std::size_t>(std::max(columns, 0)) * std::max(rows, 0));
    if (sheet.empty() || sheet.type() != CV_8UC1 || columns < 3 || rows < 3)
        return ink;
    const double w = static_cast<double>(sheet.cols) / columns;
    const double h = static_cast<double>(sheet.rows) / rows;
    const GridWindows windows(sheet, w, h);
    std::vector<double> paper(ink.cells.size(), 0.0);
    const auto index = [columns](int c, int r) { return static_cast<std::size_t>((r - 1) * columns + c - 1); };
    for (int r = 2; r < rows; ++r) {
        for (int c = 2; c < columns; ++c) {
            const double x = (c - 0.5) * w;
            const double y = (r - 0.5) * h;
            paper[index(c, r)] = windows.paper(x, y);
            if (paper[index(c, r)] <= 0)
                continue;  // a black cell: nothing to compare its ink with
            CellInk& cell = ink.cells[index(c, r)];
            cell.measured = true;
            cell.middle = 1.0 - windows.middle(x, y) / paper[index(c, r)];
            cell.arcs = 1.0 - windows.arcs(x, y) / paper[index(c, r)];
            cell.pencil = cell.middle >= kMarkDarkness;
        }
    }

    HalfCellDarkness darkness(columns, rows);
    for (int j = 3; j <= 2 * rows - 3; ++j) {
        for (int i = 3; i <= 2 * columns - 3; ++i) {
            // An odd step lies in the middle of cell (i + 1) / 2, an even one between that and the next.
            double brightest = 0.0;
            for (int c = (i + 1) / 2; c <= (i + 2) / 2; ++c) {
                for (int r = (j + 1) / 2; r <= (j + 2) / 2; ++r)
                    brightest = std::max(brightest, paper[index(c, r)]);
            }
            if (brightest > 0)
                darkness.at(i, j) = 1.0 - windows.middle(i * w / 2, j * h / 2) / brightest;
        }
    }
    for (int j = 3; j <= 2 * rows - 3; ++j) {
        for (int i = 3; i <= 2 * columns - 3; ++i) {
            if (!darkness.markAt(i, j))
                continue;
            if (i % 2 == 1 && j % 2 == 1)
                ink.cells[index((i + 1) / 2, (j + 1) / 2)].mark = true;
            else
                ink.marksBetweenCells.emplace_back(i, j);
        }
    }
    return ink;
}

} // namespace qmk
