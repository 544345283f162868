// Where an imported source's lines hold the exam number, the name and the class, as its title line says.
#include "RosterColumns.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace qmk {
namespace {

// The titles of each field, the first one a line holds taken.
const std::array<std::initializer_list<std::string_view>, 3> kTitles{{
    {"考号", "准考证号", "学号"},
    {"姓名"},
    {"班级"},
}};

std::string_view WithoutBlanks(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

} // namespace

RosterColumns::RosterColumns(std::span<const std::string> titles)
{
    std::array<std::optional<std::size_t>, 3> named;
    for (std::size_t field = 0; field < named.size(); ++field) {
        for (const std::string_view title : kTitles[field]) {
            const auto column =
                std::ranges::find_if(titles, [&](const std::string& text) { return WithoutBlanks(text) == title; });
            if (column != titles.end()) {
                named[field] = static_cast<std::size_t>(column - titles.begin());
                break;
            }
        }
    }
    m_named = std::ranges::any_of(named, [](const auto& column) { return column.has_value(); });
    if (!m_named)
        return;
    // Where the named columns stand elsewhere, A, B and C hold something else.
    bool inPlace = true;
    for (std::size_t field = 0; field < named.size(); ++field)
        inPlace = inPlace && (!named[field] || *named[field] == field);
    for (std::size_t field = 0; field < named.size(); ++field)
        m_columns[field] = named[field] ? named[field] : inPlace ? std::optional(field) : std::nullopt;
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
