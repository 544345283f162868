// What the correction window reads and writes of a grade: its result.csv and its LastExamKeys.csv.
#include "CorrectionFiles.h"

#include "AnswerKeyFile.h"
#include "GradeFolder.h"
#include "ResultFile.h"
#include "TextFile.h"

namespace qmk {

namespace {

// data/<grade>, also for a grade that makes no folder name: failures name it, but only a usable folder
// is ever opened, so no grade text leads out of data/.
std::filesystem::path GradeFolderNamed(std::string_view grade)
{
    return std::filesystem::path("data") / std::string(grade);
}

bool UsableGrade(std::string_view grade)
{
    return GradeDataFolder(grade).has_value();
}

} // namespace

CorrectionListLoad LoadCorrectionList(std::string_view grade, bool onlyMissed)
{
    const std::filesystem::path path = ResultFilePath(GradeFolderNamed(grade));
    const ResultFileRead read = UsableGrade(grade) ? ReadResultFile(path) : ResultFileRead{};
    if (!read.content)
        return {{}, read.failureText(path)};
    return {CorrectionList(*read.content, onlyMissed), std::nullopt};
}

std::optional<std::string> LoadCorrectionKey(std::string_view grade, CQMKApp& key)
{
    const std::filesystem::path path = AnswerKeyFilePath(GradeFolderNamed(grade));
    const std::optional<AnswerKeyFileContent> content = UsableGrade(grade) ? ReadAnswerKeyFile(path) : std::nullopt;
    if (!content)
        return MissingFileText(path);
    LoadWholeKey(*content, key);
    return std::nullopt;
}

std::optional<FileFailure> SaveCorrectionList(const CorrectionList& list, std::string_view grade)
{
    const std::filesystem::path path = ResultFilePath(GradeFolderNamed(grade));
    if (!UsableGrade(grade) || !WriteFileAtomically(path, list.fileBytes()))
        return FileFailure{path};
    return std::nullopt;
}

} // namespace qmk
