// Where an imported source's lines hold the exam number, the name and the class, as its title line says.
#pragma once

#include "StudentEntry.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// A column whose title names the exam number.
struct ExamNumberColumn {
    std::size_t column;
    std::string title; // without its blanks
};

class RosterColumns {
public:
    // The columns a title line names, by the titles schools use: the exam number's under "考号",
    // "准考证号", "考生号", "考试号", "准考号", "学生考号", "学号", "学生编号", "座号", "编号" or "学籍号"; the
    // name's under "姓名", "名字" or "学生姓名"; the class's under "班级" or "班别", or else under the first
    // other title naming "班" ("班级名称", "行政班") that is no other column's. Blanks, tabs and full-width
    // blanks inside or around a title are passed over ("考 号", "　姓名 ").
    //
    // Several columns may be titled for the exam number ("学籍号" beside "学号"): each is a candidate, the
    // one of the title earliest in the list taken until takeExamNumberFrom() says otherwise.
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
    // The exam number (full-width digits as ASCII digits), name and class a line's fields hold, empty
    // where it has none.
    StudentEntry student(std::span<const std::string> fields) const;

    // The columns titled for the exam number, the title earliest in the list first.
    const std::vector<ExamNumberColumn>& examNumberColumns() const { return m_examNumberColumns; }
    void takeExamNumberFrom(const ExamNumberColumn& candidate) { m_columns[0] = candidate.column; }

private:
    std::array<std::optional<std::size_t>, 3> m_columns{0, 1, 2};
    std::vector<ExamNumberColumn> m_examNumberColumns;
    bool m_named = false;
};

// The refusal of a title line without a column for the field missing() names.
std::string MissingColumnText(std::string_view field);

// The title text without blanks, tabs and full-width blanks anywhere in it.
std::string TitleWithoutBlanks(std::string_view title);

// Whether a title names the class column wherever it stands, even in a student's line: "班级", "班别".
bool IsClassTitle(std::string_view title);

} // namespace qmk
