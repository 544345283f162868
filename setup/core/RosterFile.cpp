// A grade's student list StudentInfo/<grade>.csv: read, filtered by class, written and loaded for grading.
#include "RosterFile.h"

#include "Gbk.h"
#include "Settings.h"
#include "TextFile.h"

#include <algorithm>

namespace qmk {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRosterFolder = "StudentInfo";
constexpr std::string_view kRosterExtension = ".csv";

// Every line of the file, title line included; nothing when the grade yields no path, otherwise
// whatever ReadGbkLines returns.
std::optional<std::vector<std::string>> ReadRosterLines(std::string_view grade)
{
    const auto path = RosterPath(grade);
    return path ? ReadGbkLines(*path) : std::nullopt;
}

} // namespace

std::optional<fs::path> RosterPath(std::string_view grade)
{
    const auto name = ValidGroupName(grade);
    if (!name)
        return std::nullopt;
    return fs::current_path() / kRosterFolder / (*name + std::string(kRosterExtension));
}

StudentEntry SplitRosterLine(std::string_view line)
{
    StudentEntry student;
    // Each of the three fields takes text up to the next separator. "0101,Tavrin" gives code
    // "0101", name "Tavrin" and an empty class. "0101,Tavrin,1,x" gives class "1", and the loop
    // stops before "x".
    for (std::string* field : {&student.strCode, &student.strName, &student.strClass}) {
        // With no separator left, find returns npos, and min turns it into the line's length,
        // which marks the last field.
        const std::size_t end = std::min(line.find(kRosterSeparator), line.size());
        *field = std::string(line.substr(0, end));
        if (end == line.size())
            break;
        line.remove_prefix(end + 1);
    }
    return student;
}

std::string RosterLine(const StudentEntry& student)
{
    return student.strCode + kRosterSeparator + student.strName + kRosterSeparator + student.strClass;
}

std::optional<std::string> UnstorableInRoster(std::string_view field)
{
    const std::optional<std::string> lacking = FirstCharacterNotInGbk(field);
    if (!lacking)
        return std::nullopt;
    return "含有学生信息表无法保存的字符“" + *lacking + "”，请检查";
}

std::optional<std::vector<StudentEntry>> ReadRoster(std::string_view grade)
{
    const auto lines = ReadRosterStudentLines(grade);
    if (!lines)
        return std::nullopt;
    std::vector<StudentEntry> students;
    for (const std::string& line : *lines)
        students.push_back(SplitRosterLine(line));
    return students;
}

std::optional<std::vector<std::string>> ReadRosterStudentLines(std::string_view grade)
{
    auto lines = ReadRosterLines(grade);
    if (lines && !lines->empty())
        lines->erase(lines->begin());
    return lines;
}

bool WriteRosterLines(std::string_view grade, const std::vector<std::string>& lines)
{
    const auto path = RosterPath(grade);
    return path && WriteFileAtomically(*path, JoinGbkLines(lines));
}

std::string RosterWriteError(std::string_view grade)
{
    const auto path = RosterPath(grade);
    if (!path)
        return "“" + std::string(grade) + "”不能用作文件名。";
    std::error_code error;
    // The error_code overload reports a failure as false instead of throwing, so an unreadable
    // folder also gets the invalid-path message.
    if (!fs::is_directory(path->parent_path(), error))
        return path->string() + " 中包含无效的路径。";
    return "无法写入 " + path->string() + "。";
}

std::string RosterReadError(std::string_view grade)
{
    const auto path = RosterPath(grade);
    return "没有找到 " + (path ? path->string() : std::string(grade)) + "。";
}

bool WriteRoster(std::string_view grade, const std::vector<StudentEntry>& students)
{
    std::vector<std::string> lines{std::string(kRosterTitle)};
    for (const StudentEntry& student : students)
        lines.push_back(RosterLine(student));
    return WriteRosterLines(grade, lines);
}

std::optional<int> LoadRosterSlots(std::string_view grade, std::array<StudentEntry, CQMKApp::kRosterSlots>& slots)
{
    const auto lines = ReadRosterLines(grade);
    if (!lines)
        return std::nullopt;
    // One is subtracted for the title line, and the result is clamped so an empty file gives 0.
    // Slot n takes file line n: a title plus two students gives count 2, filling slots 1 and 2 and
    // leaving slot 0 unused.
    const int count = std::clamp(static_cast<int>(lines->size()) - 1, 0, CQMKApp::kMaxStudents);
    for (int slot = 1; slot <= count; ++slot)
        slots[static_cast<std::size_t>(slot)] = SplitRosterLine((*lines)[static_cast<std::size_t>(slot)]);
    return count;
}

} // namespace qmk
