// Where an imported source's lines hold the exam number, the name and the class, as its title line says.
#pragma once

#include "StudentEntry.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace qmk {

class RosterColumns {
public:
    // The columns a title line names: the exam number's under "考号", else "准考证号", else "学号", the
    // name's under "姓名", the class's under "班级", blanks around a title aside. A field it names no
    // column for stays in its own column (A, B or C) where the named ones stand in theirs, and is empty
    // where they do not ("序号,学号,姓名" has no class). A line that names none keeps A, B and C.
    explicit RosterColumns(std::span<const std::string> titles);

    // Whether the title line named a column.
    bool named() const { return m_named; }
    // How many fields a line must have to hold every field that has a column.
    std::size_t fieldsNeeded() const;
    // The exam number, name and class a line's fields hold, empty where it has none.
    StudentEntry student(std::span<const std::string> fields) const;

private:
    std::array<std::optional<std::size_t>, 3> m_columns{0, 1, 2};
    bool m_named = false;
};

} // namespace qmk
