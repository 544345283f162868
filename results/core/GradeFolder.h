// Where a grade's result files and sheet pictures lie, relative to the working directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// "data/<grade>", or nothing when the grade is no usable folder name (empty, "..", a separator...),
// so that no grade text can lead a writer out of the data folder.
std::optional<std::filesystem::path> GradeDataFolder(std::string_view grade);

// "data/<grade>/bmps": the sheet pictures, mark files and subjective-area pictures of the grade.
std::optional<std::filesystem::path> GradePictureFolder(std::string_view grade);

// "data/<grade>/bmps/<exam number><suffix>" (".bmp", ".qmk", "_zgt.bmp"), or nothing when the grade or
// the number makes no file name there.
std::optional<std::filesystem::path> StudentFilePath(std::string_view grade, std::string_view examNumber,
                                                     std::string_view suffix);

// True when `name` can be used as one file name inside a folder (no separator, not "." or "..").
bool IsPlainFileName(std::string_view name);
