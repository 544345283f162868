// The lines of a text taken one at a time and numbered, for readers that stop early or check each line.
#pragma once

#include <optional>
#include <string_view>

namespace qmk {

// TakeLine one line at a time over text the caller keeps: nothing is kept for a line passed over, so a
// text of line ends alone costs no more than the text, and a reader that stops at a line reads no
// further.
class TextLineReader {
public:
    explicit TextLineReader(std::string_view text) : m_rest(text) {}

    // The next line without its end (LF, CR LF), or nothing after the last line. A last line without an
    // end is a line; an empty text has none.
    std::optional<std::string_view> next();
    // The number of the line next() gave last, counted from 1; 0 before the first.
    int lineNumber() const { return m_lineNumber; }

private:
    std::string_view m_rest;
    int m_lineNumber = 0;
};

} // namespace qmk
