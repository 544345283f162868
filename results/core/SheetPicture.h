// The picture of a graded sheet with the recognition's marks, kept per student for correction.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <opencv2/core/mat.hpp>

namespace qmk {

// data/<grade>/bmps/<exam number>.bmp, or nothing when the grade or the number makes no file name.
std::optional<std::filesystem::path> SheetPicturePath(std::string_view grade, std::string_view examNumber);
// The same path where a file lies there that opens for reading: the sheet's stored picture to show;
// nothing otherwise.
std::optional<std::filesystem::path> StoredSheetPicture(std::string_view grade, std::string_view examNumber);

// Writes the marked picture as a 24-bit bitmap, replacing a picture of the same number. False when the
// grade's picture folder does not exist (it is never created here) or the file cannot be written.
bool SaveSheetPicture(const cv::Mat& markedPicture, std::string_view grade, std::string_view examNumber);

// The grey answer area cut out for essay scoring, as data/<grade>/bmps/<exam number>_zgt.bmp, on the
// same terms.
bool SaveSubjectiveAreaPicture(const cv::Mat& area, std::string_view grade, std::string_view examNumber);

} // namespace qmk
