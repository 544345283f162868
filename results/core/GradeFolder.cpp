// Paths of a grade's data; the grade setup creates the folders, the writers only use them.
#include "GradeFolder.h"

#include "Settings.h"

// Grades that are empty, that ValidGroupName rejects, or that it would alter give nothing. So the
// folder is always named by the grade text exactly as given.
std::optional<std::filesystem::path> GradeDataFolder(std::string_view grade)
{
    const auto name = qmk::ValidGroupName(grade);
    if (!name || *name != grade)
        return std::nullopt;
    return std::filesystem::path("data") / *name;
}

std::optional<std::filesystem::path> GradePictureFolder(std::string_view grade)
{
    auto folder = GradeDataFolder(grade);
    if (folder)
        *folder /= "bmps";
    return folder;
}

std::optional<std::filesystem::path> StudentFilePath(std::string_view grade, std::string_view examNumber,
                                                     std::string_view suffix)
{
    const auto folder = GradePictureFolder(grade);
    const std::string name = std::string(examNumber) + std::string(suffix);
    // The name is checked after the suffix is joined. An empty exam number would leave only the
    // suffix, and a number holding '/' or NUL fails IsPlainFileName, so neither yields a path.
    if (!folder || examNumber.empty() || !IsPlainFileName(name))
        return std::nullopt;
    return *folder / name;
}

bool IsPlainFileName(std::string_view name)
{
    // Rejects the empty name, "." and "..", and any '/' or NUL byte. For example "12/3" and ".."
    // are refused, while "0412.qmk" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}
