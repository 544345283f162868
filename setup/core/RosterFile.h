// A grade's student list StudentInfo/<grade>.csv: read, filtered by class, written and loaded for grading.
#pragma once

#include "QMKApp.h"
#include "StudentEntry.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The title line the student list window writes; readers skip line 1 whatever it holds.
inline constexpr std::string_view kRosterTitle = "考号,姓名,班级";
inline constexpr char kRosterSeparator = ',';

// StudentInfo/<grade>.csv below the working directory; nothing for a grade that cannot be a file name.
std::optional<std::filesystem::path> RosterPath(std::string_view grade);

// One student line split at every ","; fields the line lacks are empty, fields past the third ignored.
StudentEntry SplitRosterLine(std::string_view line);
// The line of a student: exam number, name and class joined by ",".
std::string RosterLine(const StudentEntry& student);

// Why a field cannot be kept in the roster file, which is GBK: "含有学生信息表无法保存的字符“䶮”，请检查";
// nothing when it can.
std::optional<std::string> UnstorableInRoster(std::string_view field);

// Every student line of the grade's file (line 1 skipped), or nothing when it cannot be read.
std::optional<std::vector<StudentEntry>> ReadRoster(std::string_view grade);
// The same lines as text, for readers that tell a short line from a full one.
std::optional<std::vector<std::string>> ReadRosterStudentLines(std::string_view grade);

// Replaces the grade's file with the given lines (GBK, CR LF). The old file stays whole unless the
// new one was written completely. False when it could not be written.
bool WriteRosterLines(std::string_view grade, const std::vector<std::string>& lines);
// The message for a failed write: the missing StudentInfo folder, or the file that could not be written.
std::string RosterWriteError(std::string_view grade);
// The message for a file that could not be read.
std::string RosterReadError(std::string_view grade);
// The list window's form: the title line, then one line per student.
bool WriteRoster(std::string_view grade, const std::vector<StudentEntry>& students);

// Loads the grade's students into slots 1..n of the roster table (at most 1999) and returns n; slots
// past n keep what they held. Nothing, and the table untouched, when the file cannot be read.
std::optional<int> LoadRosterSlots(std::string_view grade, std::array<StudentEntry, CQMKApp::kRosterSlots>& slots);

} // namespace qmk
