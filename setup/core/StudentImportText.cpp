// The fields of a line of a CSV file or pasted text being imported.
#include "StudentImportText.h"

#include <algorithm>

namespace qmk {

LeadingFields SplitLeadingFields(std::string_view line, char separator)
{
    LeadingFields split;
    split.count = static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1;
    for (std::string_view& field : split.fields) {
        const std::size_t end = std::min(line.find(separator), line.size());
        field = line.substr(0, end);
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return split;
}

} // namespace qmk
