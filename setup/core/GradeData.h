// The folders, roster and registration that belong to a grade.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qmk {

class ProfileFile;

// Writes the grade list to [GradeList] in display order and makes sure every grade has its folders
// data/<grade> and data/<grade>/bmps (existing folders are kept).
void ApplyGradeList(const ProfileFile& settingsFile, const std::vector<std::string>& grades);

// Removes the grade's data folder with its results and sheet pictures, its roster
// StudentInfo/<grade>.csv and its registrations in [GradeStudentInfoIn]. A name that could not be a
// folder name is refused and nothing is removed; returns false then.
bool DeleteGradeData(const ProfileFile& settingsFile, std::string_view grade);

} // namespace qmk
