// Writes the sheet picture whole or not at all, so a correction never opens half a bitmap.
#include "SheetPicture.h"

#include "GradeFolder.h"
#include "RegularFile.h"
#include "TextFile.h"

#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

namespace qmk {

std::optional<std::filesystem::path> SheetPicturePath(std::string_view grade, std::string_view examNumber)
{
    return StudentFilePath(grade, examNumber, ".bmp");
}

std::optional<std::filesystem::path> StoredSheetPicture(std::string_view grade, std::string_view examNumber)
{
    std::optional<std::filesystem::path> path = SheetPicturePath(grade, examNumber);
    // Opened as the picture's reader opens it: anything that would not be read is no stored picture.
    if (!path || RegularFile(*path).opening() != RegularFile::Opening::Opened)
        return std::nullopt;
    return path;
}

namespace {

// A bitmap (24-bit for colour, 8-bit palettised for grey) into an existing folder, whole or not at all.
bool SaveBitmap(const cv::Mat& picture, const std::optional<std::filesystem::path>& path)
{
    std::error_code error;
    if (!path || !std::filesystem::is_directory(path->parent_path(), error) || picture.empty())
        return false;
    std::vector<uchar> bytes;
    try {
        if (!cv::imencode(".bmp", picture, bytes))
            return false;
    } catch (const cv::Exception&) {
        return false;
    }
    return WriteFileAtomically(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

bool SaveSheetPicture(const cv::Mat& markedPicture, std::string_view grade, std::string_view examNumber)
{
    return SaveBitmap(markedPicture, SheetPicturePath(grade, examNumber));
}

bool SaveSubjectiveAreaPicture(const cv::Mat& area, std::string_view grade, std::string_view examNumber)
{
    return SaveBitmap(area, StudentFilePath(grade, examNumber, "_zgt.bmp"));
}

} // namespace qmk
