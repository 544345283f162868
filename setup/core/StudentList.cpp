// The students the list window shows for a grade, with its rules for adding, deleting and saving.
#include "StudentList.h"

#include "CNumbers.h"
#include "QMKApp.h"
#include "RosterFile.h"

#include <algorithm>

namespace qmk {

bool StudentList::load(std::string_view grade, const ClassFilter& classFilter)
{
    // The rows and grade change before the read, so a failed read leaves an empty list bound to
    // the new grade.
    m_rows.clear();
    m_grade = std::string(grade);
    auto students = ReadRoster(grade);
    if (!students)
        return false;
    // Students keep their roster order; the filter decides by class alone.
    std::copy_if(students->begin(), students->end(), std::back_inserter(m_rows),
                 [&](const StudentEntry& student) { return classFilter.takes(student.strClass); });
    return true;
}

std::optional<std::string> StudentList::CheckNewStudent(const StudentEntry& student)
{
    // Checks run in this order and only the first failing one is reported.
    if (!AllDigits(student.strCode))
        return "学生考号只能为数字串，请检查";
    if (student.strName.empty())
        return "请输入学生姓名";
    if (student.strName.find(kRosterSeparator) != std::string::npos)
        return "学生姓名中不能含有英文逗号“,”，请检查";
    if (const auto unstorable = UnstorableInRoster(student.strName))
        return "学生姓名中" + *unstorable;
    return std::nullopt;
}

std::optional<std::string> StudentList::CheckAdd(const StudentEntry& student) const
{
    // At kMaxStudents rows the add is refused before the student itself is checked.
    if (m_rows.size() >= static_cast<std::size_t>(CQMKApp::kMaxStudents))
        return "学生人数已达" + std::to_string(CQMKApp::kMaxStudents) + "人，不能再增加";
    return CheckNewStudent(student);
}

int StudentList::insert(StudentEntry student, std::optional<int> selection, std::string_view selectedGrade)
{
    if (m_grade.empty())
        m_grade = std::string(selectedGrade);
    // No selection or row 0 puts the student at row 0; otherwise it goes after the selection,
    // capped at the end: with 5 rows, selection 2 gives row 3 and selection 5 gives row 5.
    const int row = selection && *selection > 0 ? std::min<int>(*selection + 1, static_cast<int>(m_rows.size())) : 0;
    m_rows.insert(m_rows.begin() + row, std::move(student));
    return row;
}

void StudentList::removeAt(int row)
{
    // Rows outside the list, such as -1 for no selection, are ignored.
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
        m_rows.erase(m_rows.begin() + row);
}

std::pair<bool, std::string> StudentList::save() const
{
    // An empty list is never written, so the old roster survives.
    if (m_rows.empty())
        return {false, "学生信息列表为空，不能保存"};
    if (!WriteRoster(m_grade, m_rows))
        return {false, RosterWriteError(m_grade)};
    return {true, "保存成功！"};
}

} // namespace qmk
