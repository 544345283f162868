// The records of a CSV file or pasted text being imported: fields split at a separator, read with quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// One record: its first fields without their quotes, how many fields it has in all, and the line it
// starts on, counted from 1.
struct TextRecord {
    std::vector<std::string> fields; // the first kKeptFields of them
    std::size_t count = 0;
    int line = 0;
    bool blank = true;           // every field holds blanks and tabs at most
    bool quoteLeftOpen = false;  // the text ended inside a quoted field
};

// Splits text into records as spreadsheet programs write CSV and copy cells as text. A field that starts
// with a quote runs to the quote that closes it and holds separators and line ends as they are; a doubled
// quote inside it is one quote, and what follows the closing quote up to the separator belongs to the
// field. A quote anywhere else is a character like any other. A record ends at a line end outside quotes
// (LF, dropping the CRs before it; CR LF inside quotes becomes LF); an empty line is a record of one empty
// field. Only the first fields are kept, so a line of a million separators costs no more than its bytes.
class TextRecordReader {
public:
    // Far more columns than a class list has beside its exam number, name and class.
    static constexpr std::size_t kKeptFields = 26;

    TextRecordReader(std::string_view text, char separator) : m_rest(text), m_separator(separator) {}

    // The next record, or none after the last one. The record is the reader's until the next call: one
    // record's room serves them all, so a text of a million empty lines costs no million records.
    const TextRecord* next();

private:
    // Adds the quoted field that starts the rest to `field` (when kept); false when no quote closes it.
    bool takeQuoted(std::string* field);

    std::string_view m_rest;
    char m_separator;
    int m_line = 0;
    TextRecord m_record;
};

} // namespace qmk
