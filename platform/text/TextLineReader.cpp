// The lines of a text taken one at a time and numbered, for readers that stop early or check each line.
#include "TextLineReader.h"

#include "TextFile.h"

namespace qmk {

std::optional<std::string_view> TextLineReader::next()
{
    if (m_rest.empty())
        return std::nullopt;
    ++m_lineNumber;
    return TakeLine(m_rest);
}

} // namespace qmk
