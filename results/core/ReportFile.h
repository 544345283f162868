// Writing a finished report to the file the teacher chose, whole or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

class Spreadsheet;

// The report is written beside `path` and renamed over it once complete. On failure the file that was
// there stays as it was, and the result is the file error's text, naming `path`.
std::optional<std::string> WriteReportFile(const Spreadsheet& sheet, const std::filesystem::path& path);
std::optional<std::string> WriteReportFile(std::string_view csvBytes, const std::filesystem::path& path);

} // namespace qmk
