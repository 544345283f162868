// The sheet the correction viewer shows: its stored picture, the copy that takes the outlines, its cells.
#pragma once

#include "MarkFile.h"
#include "MarkScoring.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

class CQMKApp;

namespace qmk {

inline constexpr std::string_view kPictureMissing = "图片不存在，请查看是否正确保存。";

class CorrectionSheet {
public:
    struct Load;
    // The sheet on `picture`, data/<grade>/bmps/<exam number>.bmp as decoded in colour (empty when it
    // is missing or not a picture), with its mark file as graded and the corrections its row's answer
    // cells (key slot q at q - 1) were saved with since, so that the sheet starts from what was saved.
    static Load Open(std::string_view grade, std::string_view examNumber, const cv::Mat& picture,
                     const CQMKApp& key, std::span<const std::string> answerCells);

    const std::string& examNumber() const { return m_examNumber; }
    // The picture with every outline drawn so far.
    const cv::Mat& workPicture() const { return m_work; }
    const CorrectionMarks& marks() const { return m_marks; }

    // A left click at (x, y) in picture pixels: the cell under it turned over and outlined on the work
    // picture, and the sheet scored again under the key. Nothing changes when no cell is hit.
    std::optional<RowScore> click(int x, int y, const CQMKApp& key);
    // Writes the work picture over the sheet picture; false when it cannot be written.
    bool savePicture() const;

private:
    std::string m_grade;
    std::string m_examNumber;
    cv::Mat m_work;
    CorrectionMarks m_marks;
};

// A sheet, or why it cannot be shown: the picture missing or not a picture (`pictureMissing`), or the
// file-error text of a mark file that cannot be read.
struct CorrectionSheet::Load {
    std::optional<CorrectionSheet> sheet;
    bool pictureMissing = false;
    std::optional<std::string> markFileFailure;
};

} // namespace qmk
