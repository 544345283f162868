// The program's name, version and the captions other windows are found by.
#pragma once

#include <string_view>

namespace qmk {

inline constexpr std::string_view kProgramName = "Tavrin摄像头阅卷系统";
inline constexpr std::string_view kProgramVersion = "V1.76";

// Windows that other code finds by their exact caption.
inline constexpr std::string_view kCameraGradingCaption = "Tavrin摄像头阅卷";
inline constexpr std::string_view kImageFolderGradingCaption = "Tavrin图片文件夹处理";
inline constexpr std::string_view kResultCorrectCaption = "手动修改阅卷结果";

} // namespace qmk
