// The records of CSV text and text copied from cells: fields split at a separator, read with quotes.
#include "TextRecords.h"

#include <algorithm>

namespace qmk {
namespace {

constexpr char kQuote = '"';

// An empty text counts as blanks only.
bool HoldsOnlyBlanks(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// RecordField quotes a field holding the separator, a quote or a line end.
bool NeedsQuotes(std::string_view field, char separator)
{
    // The array has no terminator, so its size is passed explicitly.
    const char specials[] = {separator, kQuote, '\r', '\n'};
    return field.find_first_of(std::string_view(specials, sizeof specials)) != std::string_view::npos;
}

} // namespace

std::size_t TextRecordReader::lineEndLength(std::string_view text)
{
    // The text must start at an LF or a CR. A CR inside a run already found to lack an LF is a
    // line end of its own.
    if (text.front() == '\n' || text.data() < m_loneCrsEnd)
        return 1;
    // For "\r\r\n", afterCrs is 2, so all three bytes make one line end; for "\r\rx" the end of
    // the run is stored and the second CR returns at once.
    const std::size_t afterCrs = std::min(text.find_first_not_of('\r'), text.size());
    if (afterCrs < text.size() && text[afterCrs] == '\n')
        return afterCrs + 1;
    // Each CR of the run is a line end of its own; the run is not scanned again for each of them.
    m_loneCrsEnd = text.data() + afterCrs;
    return 1;
}

bool TextRecordReader::takeQuoted(std::string* field)
{
    m_rest.remove_prefix(1);
    for (;;) {
        const std::size_t quote = m_rest.find(kQuote);
        std::string_view quoted = m_rest.substr(0, quote);
        m_record.blank = m_record.blank && HoldsOnlyBlanks(quoted);
        while (!quoted.empty()) {
            // Each line end inside quotes advances the line count and is kept as one LF.
            const std::size_t end = std::min(quoted.find_first_of("\r\n"), quoted.size());
            if (field)
                field->append(quoted.substr(0, end));
            if (end == quoted.size())
                break;
            quoted.remove_prefix(end);
            quoted.remove_prefix(lineEndLength(quoted));
            ++m_line;
            if (field)
                field->push_back('\n');
        }
        // With no closing quote the whole rest is consumed, and the field keeps what was read.
        if (quote == std::string_view::npos) {
            m_rest = {};
            return false;
        }
        m_rest.remove_prefix(quote + 1);
        // After a closing quote, next() appends the text up to the separator to the same field:
        // "ab"c gives abc.
        if (!m_rest.starts_with(kQuote))
            return true;
        // A doubled quote inside the field stands for one.
        m_record.blank = false;
        if (field)
            field->push_back(kQuote);
        m_rest.remove_prefix(1);
    }
}

const TextRecord* TextRecordReader::next()
{
    if (m_rest.empty())
        return nullptr;
    m_record.fields.clear();
    m_record.count = 0;
    // The record's line is the one it starts on; takeQuoted advances m_line for line ends inside
    // quotes.
    m_record.line = ++m_line;
    m_record.blank = true;
    m_record.quoteLeftOpen = false;
    const char stopChars[] = {m_separator, '\n', '\r'};
    const std::string_view stops(stopChars, sizeof stopChars);
    for (;;) {
        std::string* field = m_record.count < m_keptFields ? &m_record.fields.emplace_back() : nullptr;
        ++m_record.count;
        // A quote counts only at the start of a field.
        if (m_rest.starts_with(kQuote) && !takeQuoted(field)) {
            m_record.quoteLeftOpen = true;
            return &m_record;
        }
        const std::size_t stop = std::min(m_rest.find_first_of(stops), m_rest.size());
        const std::string_view unquoted = m_rest.substr(0, stop);
        m_record.blank = m_record.blank && HoldsOnlyBlanks(unquoted);
        if (field)
            field->append(unquoted);
        // Text that ends without a line end ends the last record, and the next call returns
        // nothing.
        if (stop == m_rest.size()) {
            m_rest = {};
            return &m_record;
        }
        // The stop is an LF or a CR, which ends the record; the whole line end is consumed.
        if (m_rest[stop] != m_separator) {
            m_rest.remove_prefix(stop);
            m_rest.remove_prefix(lineEndLength(m_rest));
            return &m_record;
        }
        m_rest.remove_prefix(stop + 1);
    }
}

char SavedTextSeparator(std::string_view text)
{
    // Leading empty lines are skipped, so the first line with text decides.
    const std::size_t start = text.find_first_not_of("\r\n");
    const std::string_view first = start == std::string_view::npos ? std::string_view() : text.substr(start);
    const std::string_view line = first.substr(0, first.find_first_of("\r\n"));
    // "a\tb" gives a tab, while "a\tb,c" gives a comma.
    return line.find('\t') != std::string_view::npos && line.find(',') == std::string_view::npos ? '\t' : ',';
}

std::size_t RecordFieldBytes(std::string_view field, char separator)
{
    if (!NeedsQuotes(field, separator))
        return field.size();
    // The two enclosing quotes plus one for each doubled quote: a"b takes 3 + 2 + 1 = 6 bytes, as
    // "a""b".
    return field.size() + 2 + static_cast<std::size_t>(std::count(field.begin(), field.end(), kQuote));
}

std::string RecordField(std::string_view field, char separator)
{
    if (!NeedsQuotes(field, separator))
        return std::string(field);
    std::string quoted(1, kQuote);
    for (const char c : field) {
        if (c == kQuote)
            quoted.push_back(kQuote);
        quoted.push_back(c);
    }
    quoted.push_back(kQuote);
    return quoted;
}

} // namespace qmk
