// The students the list window shows for a grade, with its rules for adding, deleting and saving.
#pragma once

#include "ClassFilter.h"
#include "StudentEntry.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qmk {

class StudentList {
public:
    // Replaces the rows by the grade's students the filter takes, which makes the grade the one a save
    // writes to. False, with no rows, when the roster cannot be read.
    bool load(std::string_view grade, const ClassFilter& classFilter);

    // Why a typed student cannot be added, or nothing when it can: the exam number must be digits
    // (it may be empty), the name must be given and must not hold the roster's separator "," nor a
    // character the GBK roster cannot hold.
    static std::optional<std::string> CheckNewStudent(const StudentEntry& student);
    // The same, and the list must have room: the grading windows load at most 1999 students.
    std::optional<std::string> CheckAdd(const StudentEntry& student) const;

    // Inserts the student after the selected row, at the top when no row or the first row is
    // selected, and returns its row. Before any load the grade selected now owns the list.
    int insert(StudentEntry student, std::optional<int> selection, std::string_view selectedGrade);
    void removeAt(int row);

    const std::vector<StudentEntry>& rows() const { return m_rows; }
    // The grade a save writes to.
    const std::string& grade() const { return m_grade; }

    // Writes the rows as the grade's roster: the message to show, and whether it was written.
    std::pair<bool, std::string> save() const;

private:
    std::vector<StudentEntry> m_rows;
    std::string m_grade;
};

} // namespace qmk
