// A grade's result.csv and LastExamKeys.csv as the report window reads them, a failure as its file-error text.
#include "GradeResultFiles.h"

#include "AnswerKeyFile.h"
#include "FileFailure.h"
#include "GradeFolder.h"

namespace qmk {
namespace {

using PathOf = std::filesystem::path (*)(const std::filesystem::path&);

// The grade's file, and whether its folder may be opened at all.
struct GradeFile {
    std::filesystem::path path;
    bool usable = false;
};

GradeFile GradeFileOf(std::string_view grade, PathOf pathOf)
{
    const std::optional<std::filesystem::path> folder = GradeDataFolder(grade);
    // An unusable grade still gets a path under data/<grade>, but only so the failure text can
    // name it. `usable` stays false, and nothing at that path is opened.
    return {pathOf(folder.value_or(std::filesystem::path("data") / grade)), folder.has_value()};
}

FileRead<AnswerKeyFileContent> ReadGradeAnswerKeyFile(std::string_view grade)
{
    const GradeFile file = GradeFileOf(grade, &AnswerKeyFilePath);
    FileRead<AnswerKeyFileContent> result;
    // An unusable grade leaves content empty, so it falls through to the same "没有找到" text as a key
    // file that could not be read.
    if (file.usable)
        result.content = ReadAnswerKeyFile(file.path);
    if (!result.content)
        result.failure = MissingFileText(file.path);
    return result;
}

} // namespace

FileRead<ResultFileContent> ReadGradeResultFile(std::string_view grade)
{
    const GradeFile file = GradeFileOf(grade, &ResultFilePath);
    // An unusable grade gets an empty ResultFileRead, so failureText(file.path) words that case as
    // well as an unreadable file.
    ResultFileRead read = file.usable ? ReadResultFile(file.path) : ResultFileRead{};
    if (!read.content)
        return {std::nullopt, read.failureText(file.path)};
    return {std::move(read.content), {}};
}

std::optional<std::string> LoadGradeKey(std::string_view grade, CQMKApp& exam)
{
    const FileRead<AnswerKeyFileContent> key = ReadGradeAnswerKeyFile(grade);
    if (!key.content)
        return key.failure;
    // The exam is changed only after the key file was read. On any failure the function returns
    // first, so the exam keeps what it had.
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
