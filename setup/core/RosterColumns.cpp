// Where an imported source's lines hold the exam number, the name and the class, as its title line says.
#include "RosterColumns.h"

#include "ExamNumber.h"

#include <algorithm>
#include <initializer_list>

namespace qmk {
namespace {

enum Field : std::size_t { kExamNumber, kName, kClass };

// The titles of each field, the earliest in the list taken first. A registry number (学籍号) comes last:
// it is longer than any number a sheet carries.
const std::array<std::initializer_list<std::string_view>, 3> kTitles{{
    {"考号", "准考证号", "考生号", "考试号", "准考号", "学生考号", "学号", "学生编号", "座号", "编号", "学籍号"},
    {"姓名", "名字", "学生姓名"},
    {"班级", "班别"},
}};

// What every other title naming a class holds ("班级名称", "行政班", "所在班级").
constexpr std::string_view kClassWord = "班";

// Titles of columns that hold something else, never taken by position for a field of the roster (a row
// number would pass for an exam number, a sex for a name), nor for the class for the "班" they hold.
constexpr std::array<std::string_view, 15> kOtherTitles{"序号", "性别", "备注", "年龄", "出生日期", "身份证号", "民族", "电话",
                                                        "联系电话", "住址", "家庭住址", "成绩", "总分", "年级", "班主任"};

constexpr std::string_view kFullWidthBlank = "\u3000";

bool IsOtherTitle(std::string_view title)
{
    return std::ranges::find(kOtherTitles, title) != kOtherTitles.end();
}

bool IsTitleOf(Field field, std::string_view title)
{
    return std::ranges::find(kTitles[field], title) != kTitles[field].end();
}

// The first column under one of the field's titles, the earliest title in the list first.
std::optional<std::size_t> TitledColumn(Field field, std::span<const std::string> plain)
{
    for (const std::string_view title : kTitles[field]) {
        const auto column = std::ranges::find(plain, title);
        if (column != plain.end())
            return static_cast<std::size_t>(column - plain.begin());
    }
    return std::nullopt;
}

} // namespace

std::string TitleWithoutBlanks(std::string_view title)
{
    std::string text;
    for (std::size_t at = 0; at < title.size();) {
        if (title.substr(at).starts_with(kFullWidthBlank)) {
            at += kFullWidthBlank.size();
        } else {
            if (title[at] != ' ' && title[at] != '\t')
                text.push_back(title[at]);
            ++at;
        }
    }
    return text;
}

bool IsClassTitle(std::string_view title)
{
    return IsTitleOf(kClass, TitleWithoutBlanks(title));
}

std::string MissingColumnText(std::string_view field)
{
    const Field role = field == kTitles[kExamNumber].begin()[0] ? kExamNumber : kName;
    std::string titles;
    for (const std::string_view title : kTitles[role])
        titles += (titles.empty() ? "" : "、") + std::string(title);
    return "标题行中没有" + std::string(field) + "一栏，无法导入：请把" + std::string(field) + "所在列的标题写为" + titles
           + "之一，或不要标题行、按考号、姓名、班级的顺序排列";
}

RosterColumns::RosterColumns(std::span<const std::string> titles)
{
    std::vector<std::string> plain;
    plain.reserve(titles.size());
    for (const std::string& title : titles)
        plain.push_back(TitleWithoutBlanks(title));
    for (const std::string_view title : kTitles[kExamNumber]) {
        for (std::size_t column = 0; column < plain.size(); ++column) {
            if (plain[column] == title)
                m_examNumberColumns.push_back({column, plain[column]});
        }
    }
    std::array<std::optional<std::size_t>, 3> named{
        m_examNumberColumns.empty() ? std::nullopt : std::optional(m_examNumberColumns.front().column),
        TitledColumn(kName, plain), TitledColumn(kClass, plain)};
    m_named = std::ranges::any_of(named, [](const auto& column) { return column.has_value(); });
    if (!m_named)
        return;
    // Any other title naming a class is the class's, once the line has named a column by its usual title.
    const auto otherField = [&](std::size_t column) {
        return column == named[kName] || std::ranges::any_of(m_examNumberColumns, [&](const ExamNumberColumn& candidate) {
                   return candidate.column == column;
               });
    };
    for (std::size_t column = 0; !named[kClass] && column < plain.size(); ++column) {
        if (plain[column].find(kClassWord) != std::string::npos && !otherField(column) && !IsOtherTitle(plain[column]))
            named[kClass] = column;
    }
    // A field without a title is in its own column when the named ones stand in theirs and the line has
    // that column under no other title.
    bool inPlace = true;
    for (std::size_t field = 0; field < named.size(); ++field)
        inPlace = inPlace && (!named[field] || *named[field] == field);
    for (std::size_t field = 0; field < named.size(); ++field) {
        const bool byPosition = inPlace && field < plain.size() && !IsOtherTitle(plain[field]);
        m_columns[field] = named[field] ? named[field] : byPosition ? std::optional(field) : std::nullopt;
    }
}

std::optional<std::string_view> RosterColumns::missing() const
{
    for (const Field field : {kExamNumber, kName}) {
        if (!m_columns[field])
            return kTitles[field].begin()[0];
    }
    return std::nullopt;
}

std::size_t RosterColumns::fieldsNeeded() const
{
    std::size_t needed = 0;
    for (const auto& column : m_columns) {
        if (column)
            needed = std::max(needed, *column + 1);
    }
    return needed;
}

StudentEntry RosterColumns::student(std::span<const std::string> fields) const
{
    const auto field = [&](Field role) {
        const auto& column = m_columns[role];
        return column && *column < fields.size() ? fields[*column] : std::string();
    };
    return {WithAsciiDigits(field(kExamNumber)), field(kName), field(kClass)};
}

} // namespace qmk
