// Correcting a graded sheet by clicks on its picture: the cell under a click, turned over and outlined.
#include "MarkCorrection.h"

#include <opencv2/imgproc.hpp>

namespace qmk {

std::optional<int> HitMarkCell(std::span<const CorrectionMark> marks, int x, int y)
{
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const CorrectionMark& m = marks[i];
        if (m.x1 < x && x < m.x2 && m.y1 < y && y < m.y2)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

void ToggleMarkCell(CorrectionMark& cell, cv::Mat& canvas, const cv::Scalar& clearedColour)
{
    const cv::Scalar red(0, 0, 255);
    if (!canvas.empty())
        cv::rectangle(canvas, cv::Point(cell.x1, cell.y1), cv::Point(cell.x2, cell.y2),
                      cell.bFilled ? clearedColour : red, cell.bFilled ? 2 : 1, cv::LINE_8);
    cell.bFilled = !cell.bFilled;
}

} // namespace qmk
