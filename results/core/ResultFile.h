// The grade's result.csv: every graded sheet with its score and answer cells.
#pragma once

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQMKApp;
class ResultTable;

std::filesystem::path ResultFilePath(const std::filesystem::path& gradeFolder);

// Title "考号,姓名,班级,总分," and one title per key slot, then one line per row from the top: columns
// 1 to 4 and the slots' answer cells; after them the columns a teacher added. Every field, the last
// included, is followed by a comma.
std::vector<std::string> ResultFileLines(const ResultTable& table, const CQMKApp& key);

namespace qmk {

// One record of result.csv: its fields as the program stores them, and as text. Field 0 is the exam number,
// 1 the name, 2 the class, 3 the total and 3 + q the answer cell of question q; the title's fields name
// them, the empty field after the last comma included.
struct ResultFileLine {
    std::vector<std::string> stored;  // every field in GBK, bytes that may not even be valid GBK kept
    std::vector<std::string> fields;  // UTF-8: the fields the title names, and four at least

    enum Field { kExamNumber = 0, kName = 1, kClass = 2, kTotal = 3, kFirstQuestion = 4 };

    // The first `maxFields` fields as stored, for a writer that must give back every byte it did not change.
    std::vector<std::string> storedFields(std::size_t maxFields = std::numeric_limits<std::size_t>::max()) const;
    // The record as the program writes it: its stored fields joined by commas, a field quoted only when it
    // holds a comma, a quote or a line end.
    std::string storedLine() const;
    // The field, or an empty text when the line is shorter.
    const std::string& field(int index) const;
    const std::string& examNumber() const { return field(kExamNumber); }
    const std::string& name() const { return field(kName); }
    const std::string& className() const { return field(kClass); }
    const std::string& total() const { return field(kTotal); }
    // The answer cell of question q, counted from 1.
    const std::string& answerCell(int question) const { return field(kFirstQuestion + question - 1); }
    // The class and the total as numbers, read the C library's way ("3班" is 3, "85.5" as an integer 85).
    int classNumber() const;
    double totalValue() const;
};

struct ResultFileContent {
    ResultFileLine title;              // "考号,姓名,班级,总分,<questions>,", maybe with a teacher's columns
    std::vector<ResultFileLine> rows;  // every further record that is not blank, in file order

    // No title and no rows: an empty file.
    bool empty() const;

    // The title's question columns from column 4 on (QuestionColumnCount); a teacher's columns after
    // them are none.
    int questionColumnCount() const;
};

// result.csv as read, or why not.
struct ResultFileRead {
    std::optional<ResultFileContent> content;
    std::string refusal;  // why bytes that were read hold no grade's results; empty when never read

    // What a window reports when there is no content, naming the file as `shown`: "没有找到 <path>。"
    // or the refusal (RefusedFileText).
    std::string failureText(const std::filesystem::path& shown) const;
};

// Splits result.csv's bytes into its title and rows; an empty file has an empty title and no rows. The
// program writes GBK; a file a spreadsheet saved again, in UTF-8 or UTF-16, with or without a byte-order
// mark, quoting every field or some, with CR LF, LF or CR line ends, separated by commas or, where the
// first line holds tabs and no comma, by tabs ("Unicode text"), reads the same (ReadOutsideText,
// SavedTextSeparator and TextRecordReader, as rosters are read). A line of blanks and separators is no row. A row keeps the fields
// the title names, and four at least. Refused: a file or line beyond the limits of ResultFileLimits.h, a
// title naming more questions than a key holds or more columns than a list keeps, more rows than a grade
// has students, a quote that no quote closes.
ResultFileRead ParseResultFile(std::string_view bytes);
// The grade's result.csv, read no further than a refusal needs.
ResultFileRead ReadResultFile(const std::filesystem::path& path);

} // namespace qmk
