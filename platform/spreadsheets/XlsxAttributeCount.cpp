// Counts the attributes of each tag in the raw bytes of an .xlsx part, before the XML reader sees them.
#include "XlsxAttributeCount.h"

namespace qmk {
namespace {

// What follows the '<' of markup that is no tag, and what ends that markup.
constexpr std::string_view kInstructionStart = "?";
constexpr std::string_view kCommentStart = "!--";
constexpr std::string_view kCDataStart = "![CDATA[";
constexpr std::string_view kInstructionEnd = "?>";
constexpr std::string_view kCommentEnd = "-->";
constexpr std::string_view kCDataEnd = "]]>";

} // namespace

bool XlsxAttributeCount::scan(std::string_view bytes)
{
    for (const char c : bytes) {
        if (!step(c))
            return false;
    }
    return true;
}

bool XlsxAttributeCount::step(char c)
{
    if (m_place == Place::Skipped) {
        // Each end repeats one character before its last ("?>", "-->", "]]>"): a further repeat ("--->")
        // keeps what it matched.
        if (c == m_skippedEnd[m_matched]) {
            if (++m_matched == m_skippedEnd.size())
                m_place = Place::Text;
        } else if (m_matched == 0 || c != m_skippedEnd[m_matched - 1]) {
            m_matched = c == m_skippedEnd.front() ? 1 : 0;
        }
        return true;
    }
    if (m_place != Place::MarkupStart)
        return tagStep(c);
    m_start[m_startLength++] = c;
    const std::string_view start(m_start, m_startLength);
    if (start == kInstructionStart)
        skipTo(kInstructionEnd);
    else if (start == kCommentStart)
        skipTo(kCommentEnd);
    else if (start == kCDataStart)
        skipTo(kCDataEnd);
    else if (!kCommentStart.starts_with(start) && !kCDataStart.starts_with(start)) {
        // A tag after all, and what was held back is part of it. Only its last character can be a '<'.
        m_place = Place::Tag;
        for (const char held : start) {
            if (!tagStep(held))
                return false;
        }
    }
    return true;
}

bool XlsxAttributeCount::tagStep(char c)
{
    if (c == '<') {
        m_place = Place::MarkupStart;
        m_startLength = 0;
        m_attributes = 0;
    } else if (m_place == Place::Value) {
        if (c == m_quote)
            m_place = Place::Tag;
    } else if (m_place == Place::Tag) {
        if (c == '"' || c == '\'') {
            m_place = Place::Value;
            m_quote = c;
        } else if (c == '>') {
            m_place = Place::Text;
        } else if (c == '=' && ++m_attributes > m_maxAttributes) {
            return false;
        }
    }
    return true;
}

void XlsxAttributeCount::skipTo(std::string_view end)
{
    m_place = Place::Skipped;
    m_skippedEnd = end;
    m_matched = 0;
}

} // namespace qmk
