// Where an imported source's lines hold the exam number, the name and the class, as its title line says.
#include "RosterColumns.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace qmk {
namespace {

// The titles of each field, the first one a line holds taken.
const std::array<std::initializer_list<std::string_view>, 3> kTitles{{
    {"考号", "准考证号", "考生号", "学籍号", "学号", "座号", "编号"},
    {"姓名", "名字"},
    {"班级", "班别"},
}};

// Titles of columns that hold something else, never taken by position for a field of the roster: a row
// number would pass for an exam number, a sex for a name.
constexpr std::array<std::string_view, 14> kOtherTitles{"序号", "性别", "备注", "年龄", "出生日期", "身份证号", "民族",
                                                        "电话", "联系电话", "住址", "家庭住址", "成绩", "总分", "年级"};

constexpr std::string_view kFullWidthBlank = "\u3000";

bool IsOtherTitle(std::string_view title)
{
    return std::ranges::find(kOtherTitles, title) != kOtherTitles.end();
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

std::string MissingColumnText(std::string_view field)
{
    const std::size_t role = field == kTitles[0].begin()[0] ? 0 : 1;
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
    std::array<std::optional<std::size_t>, 3> named;
    for (std::size_t field = 0; field < named.size(); ++field) {
        for (const std::string_view title : kTitles[field]) {
            const auto column = std::ranges::find(plain, title);
            if (column != plain.end()) {
                named[field] = static_cast<std::size_t>(column - plain.begin());
                break;
            }
        }
    }
    m_named = std::ranges::any_of(named, [](const auto& column) { return column.has_value(); });
    if (!m_named)
        return;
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
    for (std::size_t field = 0; field < 2; ++field) {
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
    const auto field = [&](std::size_t role) {
        const auto& column = m_columns[role];
        return column && *column < fields.size() ? fields[*column] : std::string();
    };
    return {field(0), field(1), field(2)};
}

} // namespace qmk
