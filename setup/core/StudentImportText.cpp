// The lines and fields of a CSV file or pasted text being imported, taken one at a time.
#include "StudentImportText.h"

#include "TextFile.h"

#include <algorithm>

namespace qmk {

bool TextLines::next(std::string_view& line)
{
    if (m_rest.empty())
        return false;
    line = TakeLine(m_rest);
    ++m_number;
    return true;
}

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
