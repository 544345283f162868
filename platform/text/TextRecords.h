// The records of CSV text and text copied from cells: fields split at a separator, read with quotes, for
// the roster's imports and the grade's result files alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// One record: its first fields without their quotes, how many fields it has in all, and the line it
// starts on, counted from 1.
struct TextRecord {
    std::vector<std::string> fields; // the first keptFields of them
    std::size_t count = 0;
    int line = 0;
    bool blank = true;           // every field holds blanks and tabs at most
    bool quoteLeftOpen = false;  // the text ended inside a quoted field
};

// Splits text into records as spreadsheet programs write CSV and copy cells as text. A field that starts
// with a quote runs to the quote that closes it and holds separators and line ends; a doubled quote inside
// it is one quote, and what follows the closing quote up to the separator belongs to the field. A quote
// anywhere else is a character like any other.
//
// A line end is LF, CR LF (any CRs right before an LF go with it) or a lone CR, as "CSV (Macintosh)" saves.
// Outside quotes it ends the record; inside quotes it is kept as one LF. Every line end counts one line,
// so a record's line is the one it starts on in an editor. An empty line is a record of one empty field.
//
// Only the first keptFields fields are kept and the others only counted, so a line of a million
// separators costs no more than its bytes.
class TextRecordReader {
public:
    TextRecordReader(std::string_view text, char separator, std::size_t keptFields)
        : m_rest(text), m_separator(separator), m_keptFields(keptFields)
    {
    }

    // The next record, or none after the last one. The record is the reader's until the next call: one
    // record's room serves them all, so a text of a million empty lines costs no million records.
    const TextRecord* next();
    // The text after the records read so far.
    std::string_view rest() const { return m_rest; }

private:
    // Adds the quoted field that starts the rest to `field` (when kept); false when no quote closes it.
    bool takeQuoted(std::string* field);
    // The length of the line end that starts `text` (at an LF or a CR): LF, CRs up to an LF, or a lone CR.
    std::size_t lineEndLength(std::string_view text);

    std::string_view m_rest;
    char m_separator;
    std::size_t m_keptFields;
    int m_line = 0;
    const char* m_loneCrsEnd = nullptr; // the end of a run of CRs known to be followed by no LF
    TextRecord m_record;
};

// The separator of text a spreadsheet program saved: a tab where its first line holds tabs and no comma,
// as "Unicode text" and tab-separated text are saved; a comma otherwise.
char SavedTextSeparator(std::string_view text);

// The field as TextRecordReader reads it back: as it stands, or in quotes, with its quotes doubled, when it
// holds the separator, a quote or a line end.
std::string RecordField(std::string_view field, char separator);
// RecordField(field, separator).size(), without making the field.
std::size_t RecordFieldBytes(std::string_view field, char separator);

} // namespace qmk
