// Names for a file kept beside others of its kind: the first of "<stem>.csv", "<stem>_2.csv", ... not taken.
#include "FreeFileName.h"

namespace qmk {

namespace {

std::filesystem::path Numbered(const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension, int number)
{
    const std::string suffix = number == 1 ? std::string() : "_" + std::to_string(number);
    return folder / (stem + suffix + extension);
}

// The number of the first name not taken: a symbolic link that points nowhere is taken too.
int FirstFreeNumber(const std::filesystem::path& folder, const std::string& stem, const std::string& extension)
{
    int number = 1;
    std::error_code failed;
    while (std::filesystem::exists(std::filesystem::symlink_status(Numbered(folder, stem, extension, number), failed)))
        ++number;
    return number;
}

} // namespace

std::filesystem::path FirstFreeFileName(const std::filesystem::path& folder, const std::string& stem,
                                        const std::string& extension)
{
    return Numbered(folder, stem, extension, FirstFreeNumber(folder, stem, extension));
}

std::optional<std::filesystem::path> LastTakenFileName(const std::filesystem::path& folder, const std::string& stem,
                                                       const std::string& extension)
{
    const int free = FirstFreeNumber(folder, stem, extension);
    if (free == 1)
        return std::nullopt;
    return Numbered(folder, stem, extension, free - 1);
}

} // namespace qmk
