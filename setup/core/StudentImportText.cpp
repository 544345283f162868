// The records of a CSV file or pasted text being imported: fields split at a separator, read with quotes.
#include "StudentImportText.h"

#include <algorithm>

namespace qmk {
namespace {

constexpr char kQuote = '"';

// Empty text counts as blank too, since no character in it is found.
bool HoldsOnlyBlanks(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

} // namespace

// The rest starts at the opening quote. Each pass takes the text up to the next quote; a quote
// followed by another is a doubled one and the loop goes on, any other quote ends the field.
// Example: "a""b",x gives a"b and leaves ,x for next().
bool TextRecordReader::takeQuoted(std::string* field)
{
    m_rest.remove_prefix(1);
    for (;;) {
        const std::size_t quote = m_rest.find(kQuote);
        const std::string_view quoted = m_rest.substr(0, quote);
        // Line ends inside quotes still advance the line count, so the next record's line number
        // stays right.
        m_line += static_cast<int>(std::count(quoted.begin(), quoted.end(), '\n'));
        m_record.blank = m_record.blank && HoldsOnlyBlanks(quoted);
        if (field) {
            for (std::size_t at = 0; at < quoted.size(); ++at) {
                // A CR directly before an LF in the same stretch is dropped, so CR LF becomes LF;
                // a lone CR stays in the field.
                if (!(quoted[at] == '\r' && at + 1 < quoted.size() && quoted[at + 1] == '\n'))
                    field->push_back(quoted[at]);
            }
        }
        if (quote == std::string_view::npos) {
            // Emptying the rest makes the following next() return null.
            m_rest = {};
            return false;
        }
        m_rest.remove_prefix(quote + 1);
        // Text after the closing quote is appended to the same field by next(): "a"b, gives ab.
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
    m_record.line = ++m_line;
    m_record.blank = true;
    m_record.quoteLeftOpen = false;
    const char stopChars[] = {m_separator, '\n'};
    const std::string_view stops(stopChars, sizeof stopChars);
    for (;;) {
        // Fields past kKeptFields are counted but get no string.
        std::string* field = m_record.count < kKeptFields ? &m_record.fields.emplace_back() : nullptr;
        ++m_record.count;
        if (m_rest.starts_with(kQuote) && !takeQuoted(field)) {
            m_record.quoteLeftOpen = true;
            return &m_record;
        }
        const std::size_t stop = std::min(m_rest.find_first_of(stops), m_rest.size());
        const bool recordEnds = stop == m_rest.size() || m_rest[stop] == '\n';
        std::string_view unquoted = m_rest.substr(0, stop);
        if (recordEnds) {
            // Trailing CRs go only at a record's end: a, CR, CR, LF gives a, while a CR before a
            // separator stays in its field.
            while (unquoted.ends_with('\r'))
                unquoted.remove_suffix(1);
        }
        m_record.blank = m_record.blank && HoldsOnlyBlanks(unquoted);
        if (field)
            field->append(unquoted);
        // The min keeps the removal inside the text when the last record has no line end; a text
        // ending in LF yields no extra empty record.
        m_rest.remove_prefix(std::min(stop + 1, m_rest.size()));
        if (recordEnds)
            return &m_record;
    }
}

} // namespace qmk
