// Wording of a failed file write, as the program's file-error message box shows it.
#include "FileFailure.h"

std::string FileFailure::Text() const
{
    std::error_code ignored;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ignored))
        return path.string() + " 中包含无效的路径。";
    return "拒绝访问 " + path.string() + "。";
}

std::string MissingFileText(const std::filesystem::path& path)
{
    return "没有找到 " + path.string() + "。";
}
