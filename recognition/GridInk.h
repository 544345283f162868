// Where the ink lies on a rectified sheet, on a layout's grid: pencil marks and printed text.
#pragma once

#include <vector>

#include <opencv2/core/mat.hpp>

namespace qmk {

// What one cell holds, as shares of the paper's brightness around it (0 bare paper, 1 black).
struct CellInk {
    bool measured = false;  // cells of the outer rows and columns (the border) are not
    double middle = 0.0;    // the cell's middle, where a fill, a letter or a question number lies
    double arcs = 0.0;      // above and below the middle, where a bubble's outline crosses
    bool pencil = false;    // the middle darker than any print
    bool mark = false;      // a pencil mark darkest at the cell's middle
};

// A pencil mark darkest between cells: at half-cell steps from the sheet's top-left corner, so that
// (2c - 1, 2r - 1) would be the middle of cell (c, r). It touches the cells whose middles lie half a
// cell or less from it.
using HalfCellPoint = cv::Point;

struct GridInk {
    std::vector<CellInk> cells;                  // cell (c, r), counted from 1, at (r - 1) * columns + c - 1
    std::vector<HalfCellPoint> marksBetweenCells;
};

// The ink of a grid of `columns` x `rows` laid over the upright grey `sheet`. Each cell is compared with
// the paper just beside it, so uneven light across the sheet does not count as ink. A pencil mark is
// darker than any print; it is found where a window of a cell's middle is darkest, stepped half a cell
// at a time across the inner cells, so a mark straddling two cells is found between them.
GridInk MeasureGridInk(const cv::Mat& sheet, int columns, int rows);

} // namespace qmk
