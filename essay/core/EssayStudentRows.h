// The students of the essay window, read from the grade's result.csv.
#pragma once

#include "EssayRows.h"
#include "ResultFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// One student per data line, in file order: exam number, name, class and objective total from the
// line's first four fields (empty where the line is shorter); no essay total or scores yet.
std::vector<EssayStudent> EssayStudentsFrom(const ResultFileContent& file);

struct EssayStudentLoad {
    std::vector<EssayStudent> students;
    std::string failure; // "没有找到 <path>。", or why result.csv was refused; empty otherwise
};

// The students of data/<grade>/result.csv. A grade that makes no folder name is reported like a
// missing file, under the path the teacher would look for.
EssayStudentLoad ReadEssayStudents(std::string_view grade);

} // namespace qmk
