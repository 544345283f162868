// A result file that could not be written or read, and the text the windows report it with.
#pragma once

#include <filesystem>
#include <string>

struct FileFailure {
    std::filesystem::path path;

    // The file's folder missing gives "<path> 中包含无效的路径。"; any other cause "拒绝访问 <path>。".
    std::string Text() const;
};

// The file-error wording for a file that cannot be opened for reading: "没有找到 <path>。".
std::string MissingFileText(const std::filesystem::path& path);
