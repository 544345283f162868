// The folders, roster and registration that belong to a grade.
#include "GradeData.h"

#include "Settings.h"
#include "SettingsKeys.h"
#include "SettingsList.h"

#include <filesystem>
#include <system_error>

namespace qmk {
namespace fs = std::filesystem;

namespace {

fs::path GradeFolder(const std::string& grade)
{
    return fs::path("data") / fs::u8path(grade);
}

} // namespace

void ApplyGradeList(const ProfileFile& settingsFile, const std::vector<std::string>& grades)
{
    WriteSettingsList(settingsFile, settings::GradeList, grades);
    for (const auto& grade : grades) {
        // A folder that cannot be made shows up later, when a sheet picture or result fails to save.
        std::error_code ignored;
        fs::create_directories(GradeFolder(grade) / "bmps", ignored);
    }
}

bool DeleteGradeData(const ProfileFile& settingsFile, std::string_view grade)
{
    const auto name = ValidGroupName(grade);
    if (!name || *name != grade)
        return false;
    if (!DeleteFolderTree(GradeFolder(*name)))
        return false;
    std::error_code ignored;
    fs::remove(fs::path("StudentInfo") / fs::u8path(*name + ".csv"), ignored);
    RemoveFromSettingsList(settingsFile, settings::GradeStudentInfoIn, *name, settings::kListKeys);
    return true;
}

} // namespace qmk
