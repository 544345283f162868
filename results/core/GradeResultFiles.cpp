// A grade's result.csv and LastExamKeys.csv as the report window reads them, a failure as its file-error text.
#include "GradeResultFiles.h"

#include "AnswerKeyFile.h"
#include "FileFailure.h"
#include "GradeFolder.h"

namespace qmk {
namespace {

using PathOf = std::filesystem::path (*)(const std::filesystem::path&);

template <class Content, class Read>
FileRead<Content> ReadGradeFile(std::string_view grade, PathOf pathOf, Read read)
{
    const std::optional<std::filesystem::path> folder = GradeDataFolder(grade);
    const std::filesystem::path path = pathOf(folder.value_or(std::filesystem::path("data") / grade));
    FileRead<Content> result;
    if (folder)
        result.content = read(path);
    if (!result.content)
        result.failure = MissingFileText(path);
    return result;
}

FileRead<AnswerKeyFileContent> ReadGradeAnswerKeyFile(std::string_view grade)
{
    return ReadGradeFile<AnswerKeyFileContent>(grade, &AnswerKeyFilePath, &ReadAnswerKeyFile);
}

} // namespace

FileRead<ResultFileContent> ReadGradeResultFile(std::string_view grade)
{
    return ReadGradeFile<ResultFileContent>(grade, &ResultFilePath, &ReadResultFile);
}

std::optional<std::string> LoadGradeKey(std::string_view grade, CQMKApp& exam)
{
    const FileRead<AnswerKeyFileContent> key = ReadGradeAnswerKeyFile(grade);
    if (!key.content)
        return key.failure;
    LoadItemsAndAnswers(*key.content, exam);
    return std::nullopt;
}

FileRead<std::string> ReadGradeSubject(std::string_view grade)
{
    FileRead<AnswerKeyFileContent> key = ReadGradeAnswerKeyFile(grade);
    if (!key.content)
        return {std::nullopt, std::move(key.failure)};
    return {key.content->subject(), {}};
}

} // namespace qmk
