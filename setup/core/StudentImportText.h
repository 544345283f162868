// The fields of a line of a CSV file or pasted text being imported.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace qmk {

// The first three fields of a line split at the separator, empty where the line has fewer, and how many
// fields it has in all. No string is made for a field: a line of a million separators is one wrong line.
struct LeadingFields {
    std::array<std::string_view, 3> fields;
    std::size_t count = 0;
};
LeadingFields SplitLeadingFields(std::string_view line, char separator);

} // namespace qmk
