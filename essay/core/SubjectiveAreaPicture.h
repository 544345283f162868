// Loading a student's cut-out essay area, data/<grade>/bmps/<exam number>_zgt.bmp, for scoring.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <opencv2/core/mat.hpp>

namespace qmk {

// True for an exam number that can only name a file inside the picture folder: not empty, without
// "/", "\\", ".." or control characters. Numbers can come from another teacher's result file.
bool IsSafeExamNumber(std::string_view examNumber);

// The picture's path relative to the working directory, or nothing for an unsafe number or grade.
std::optional<std::filesystem::path> SubjectiveAreaPath(std::string_view grade, std::string_view examNumber);

struct SubjectiveAreaLoad {
    cv::Mat picture;      // 8-bit grey; empty when it did not load
    // When it did not load: "图片【<full path>】不存在", or for a file refused, "图片【<full path>】：" and why.
    std::string failure;
};

// Reads the picture as 8-bit grey. An unsafe number is never turned into a path: it loads as missing.
SubjectiveAreaLoad LoadSubjectiveArea(std::string_view grade, std::string_view examNumber);

} // namespace qmk
