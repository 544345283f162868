// Where an imported source's lines hold the exam number, the name and the class, as its title line says.
#pragma once

#include "StudentEntry.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qmk {

class RosterColumns {
public:
    // The columns a title line names, by the titles schools use: the exam number's under "考号", else
    // "准考证号", "考生号", "学籍号", "学号", "座号" or "编号"; the name's under "姓名" or "名字"; the class's
    // under "班级" or "班别". Blanks, tabs and full-width blanks inside or around a title are passed over
    // ("考 号", "　姓名 ").
    //
    // A field the line names no column for is taken by position (A, B or C) where that is plain: every
    // named field stands in its own column, and the line has that column under no title of something else
    // ("序号", "性别", ...). Otherwise the class is empty ("序号,学号,姓名" has none), and a missing exam
    // number or name is missing(): the import is refused rather than store them empty. A line that names
    // none keeps A, B and C.
    explicit RosterColumns(std::span<const std::string> titles);

    // Whether the title line named a column.
    bool named() const { return m_named; }
    // The exam number's or the name's title ("考号", "姓名") when a named title line has no column for it.
    std::optional<std::string_view> missing() const;
    // How many fields a line must have to hold every field that has a column.
    std::size_t fieldsNeeded() const;
    // The exam number, name and class a line's fields hold, empty where it has none.
    StudentEntry student(std::span<const std::string> fields) const;

private:
    std::array<std::optional<std::size_t>, 3> m_columns{0, 1, 2};
    bool m_named = false;
};

// The refusal of a title line without a column for the field missing() names.
std::string MissingColumnText(std::string_view field);

// The title text without blanks, tabs and full-width blanks anywhere in it.
std::string TitleWithoutBlanks(std::string_view title);

} // namespace qmk
