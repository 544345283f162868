// The lines and fields of a CSV file or pasted text being imported, taken one at a time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace qmk {

// The lines of a text one at a time (TakeLine), numbered. Nothing is kept for a line passed over, so a
// file of line ends alone costs no more than the file.
class TextLines {
public:
    explicit TextLines(std::string_view text) : m_rest(text) {}

    // The next line; false after the last.
    bool next(std::string_view& line);
    // The number of the line next() gave last, counted from 1.
    int number() const { return m_number; }

private:
    std::string_view m_rest;
    int m_number = 0;
};

// The first three fields of a line split at the separator, empty where the line has fewer, and how many
// fields it has in all. No string is made for a field: a line of a million separators is one wrong line.
struct LeadingFields {
    std::array<std::string_view, 3> fields;
    std::size_t count = 0;
};
LeadingFields SplitLeadingFields(std::string_view line, char separator);

} // namespace qmk
