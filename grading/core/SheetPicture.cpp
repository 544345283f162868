// Writes the sheet picture whole or not at all, so a correction never opens half a bitmap.
#include "SheetPicture.h"

#include "GradeFolder.h"
#include "TextFile.h"

#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

// The picture is named after the exam number: number 0123 gives 0123.bmp in the grade's picture
// folder. There is no path when GradePictureFolder gives no folder or IsPlainFileName rejects the
// name.
std::optional<std::filesystem::path> SheetPicturePath(std::string_view grade, std::string_view examNumber)
{
    const auto folder = GradePictureFolder(grade);
    const std::string name = std::string(examNumber) + ".bmp";
    if (!folder || !IsPlainFileName(name))
        return std::nullopt;
    return *folder / name;
}

bool SaveSheetPicture(const cv::Mat& markedPicture, std::string_view grade, std::string_view examNumber)
{
    const auto path = SheetPicturePath(grade, examNumber);
    std::error_code error;
    // The error_code overload of is_directory does not throw, so a folder that cannot be checked
    // fails like a missing one. An empty picture is refused before any encoding.
    if (!path || !std::filesystem::is_directory(path->parent_path(), error) || markedPicture.empty())
        return false;
    std::vector<uchar> bytes;
    // An encoder error that OpenCV raises as cv::Exception ends as false, the same as an encoding
    // imencode refuses.
    try {
        if (!cv::imencode(".bmp", markedPicture, bytes))
            return false;
    } catch (const cv::Exception&) {
        return false;
    }
    // The whole bitmap is built in memory before the file is touched, so a failed encoding leaves
    // any earlier picture of this number where it was.
    return qmk::WriteFileAtomically(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
