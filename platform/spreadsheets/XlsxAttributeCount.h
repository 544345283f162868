// Counts the attributes of each tag in the raw bytes of an .xlsx part, before the XML reader sees them.
#pragma once

#include <cstddef>
#include <string_view>

namespace qmk {

// The XML reader's check for repeated attributes takes time growing with the square of their number,
// so a tag with too many is refused before it reaches the reader. The bytes come in pieces cut anywhere;
// the count follows the markup across the cuts. Every '<' outside a comment, CDATA section or processing
// instruction starts markup (none can stand inside a tag), a quote in a tag opens an attribute value up
// to the same quote, '>' outside a value ends the tag, and every attribute has its '=' outside the value.
// Comments, CDATA sections and processing instructions hold no attributes: what they hold, an "=" or a
// lone quote among it, counts for nothing.
class XlsxAttributeCount {
public:
    explicit XlsxAttributeCount(int maxAttributes) : m_maxAttributes(maxAttributes) {}

    // False once a tag has more than maxAttributes attributes; the bytes after it are not looked at.
    bool scan(std::string_view bytes);

private:
    enum class Place { Text, MarkupStart, Tag, Value, Skipped };

    bool step(char c);
    bool tagStep(char c);
    void skipTo(std::string_view end);

    int m_maxAttributes;
    Place m_place = Place::Text;
    char m_quote = 0;
    int m_attributes = 0;
    // What follows a '<' until it tells a tag from a comment, CDATA section or instruction.
    char m_start[8] = {};
    std::size_t m_startLength = 0;
    // The end of the markup being skipped, and how much of it the last bytes matched.
    std::string_view m_skippedEnd;
    std::size_t m_matched = 0;
};

} // namespace qmk
