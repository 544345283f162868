// The students of the essay window, read from the grade's result.csv.
#include "EssayStudentRows.h"

#include "FileFailure.h"
#include "GradeFolder.h"
#include "Settings.h"

namespace qmk {

std::vector<EssayStudent> EssayStudentsFrom(const ResultFileContent& file)
{
    std::vector<EssayStudent> students;
    students.reserve(file.rows.size());
    for (const ResultFileLine& line : file.rows)
        students.push_back({line.examNumber(), line.name(), line.className(), line.total(), {}, {}});
    return students;
}

EssayStudentLoad ReadEssayStudents(std::string_view grade)
{
    // This path is used only in the failure text and is built even when the grade has no folder.
    const std::filesystem::path shown =
        std::filesystem::path(GetCurrentDir()) / "data" / std::string(grade) / "result.csv";
    const std::optional<std::filesystem::path> folder = GradeDataFolder(grade);
    // A grade without a folder gets an empty read, so it fails exactly like a missing file.
    const ResultFileRead file = folder ? ReadResultFile(ResultFilePath(*folder)) : ResultFileRead{};
    if (!file.content)
        return {{}, file.failureText(shown)};
    return {EssayStudentsFrom(*file.content), {}};
}

} // namespace qmk
