// The sheet the correction viewer shows: its stored picture, the copy that takes the outlines, its cells.
#include "CorrectionSheet.h"

#include "FileFailure.h"
#include "MarkCorrection.h"
#include "SavedCorrections.h"
#include "SheetPicture.h"

namespace qmk {

namespace {

// The grey that ApplySavedCorrections and ToggleMarkCell are given to draw outlines with.
const cv::Scalar kClearedOutline(204, 204, 204);

} // namespace

CorrectionSheet::Load CorrectionSheet::Open(std::string_view grade, std::string_view examNumber, const cv::Mat& picture,
                                            const CQMKApp& key, std::span<const std::string> answerCells)
{
    const auto markPath = MarkFilePath(grade, examNumber);
    // No picture or no mark path counts as a missing picture, with no file-error text.
    if (picture.empty() || !markPath)
        return {std::nullopt, true, std::nullopt};
    std::optional<CorrectionMarks> marks = ReadMarkFile(*markPath);
    // An unreadable mark file is reported with its error text and without the picture flag.
    if (!marks)
        return {std::nullopt, false, MissingFileText(*markPath)};
    CorrectionSheet sheet;
    sheet.m_grade = grade;
    sheet.m_examNumber = examNumber;
    // clone gives a deep copy, so outlines never reach the caller's decoded picture.
    sheet.m_work = picture.clone();  // the outlines go on the sheet's own copy
    sheet.m_marks = std::move(*marks);
    // Saved corrections are replayed on the marks and outlined before the sheet is shown.
    ApplySavedCorrections(sheet.m_marks, sheet.m_work, kClearedOutline, key, answerCells);
    return {std::move(sheet), false, std::nullopt};
}

std::optional<RowScore> CorrectionSheet::click(int x, int y, const CQMKApp& key)
{
    const std::optional<int> hit = HitMarkCell(m_marks, x, y);
    if (!hit)
        return std::nullopt;
    ToggleMarkCell(m_marks[*hit], m_work, kClearedOutline);
    // The whole sheet is scored again under the key, not only the cell that was clicked.
    return ScoreMarks(key, m_marks);
}

bool CorrectionSheet::savePicture() const
{
    // Only the work copy, outlines included, is written; the marks are not saved here.
    return SaveSheetPicture(m_work, m_grade, m_examNumber);
}

} // namespace qmk
