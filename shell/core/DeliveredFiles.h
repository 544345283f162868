// Files that come with the installation and that the windows show, play or open, relative to the working
// directory. The build draws or writes each of them; preparing a working directory puts them there.
#pragma once

#include <string_view>

namespace qmk::delivered {

inline constexpr std::string_view kProgramIcon = "res/qmk.png";
// The camera preview while no camera is open, and the image-folder window's picture before a run.
inline constexpr std::string_view kEmptyPreviewPicture = "res/workingdefault.bmp";
// The answer-key entry's sheet picture until a sheet type is chosen.
inline constexpr std::string_view kNoSheetTypePicture = "res/cardtype.bmp";
inline constexpr std::string_view kSuccessSound = "res/wav/success.wav";
// The blank sheet of every sheet type, "<layout class name>.png", drawn to be printed.
inline constexpr std::string_view kPrintableSheetFolder = "Gridora/printable";
// One worksheet per sheet type with its printable sheet.
inline constexpr std::string_view kAnswerSheetWorkbook = "Gridora/答题卡.xlsx";
inline constexpr std::string_view kHelpManual = "htmls/manual.html";

} // namespace qmk::delivered
