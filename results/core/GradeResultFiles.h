// A grade's result.csv and LastExamKeys.csv as the report window reads them, a failure as its file-error text.
#pragma once

#include "ResultFile.h"

#include <optional>
#include <string>
#include <string_view>

class CQMKApp;

namespace qmk {

template <class Content>
struct FileRead {
    std::optional<Content> content;
    std::string failure;  // "没有找到 <path>。" or why the file was refused, when there is no content
};

// data/<grade>/result.csv; a grade that is no folder name is never opened and reads as missing.
FileRead<ResultFileContent> ReadGradeResultFile(std::string_view grade);

// The question numbers and answers of data/<grade>/LastExamKeys.csv into the exam, and its question
// count; a file that cannot be read changes nothing. The failure text, or nothing.
std::optional<std::string> LoadGradeKey(std::string_view grade, CQMKApp& exam);

// The subject on line 1 of the grade's key file; empty when the line has fewer than three fields.
FileRead<std::string> ReadGradeSubject(std::string_view grade);

} // namespace qmk
