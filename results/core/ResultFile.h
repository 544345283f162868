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

// One line of result.csv as stored: its bytes, and its fields split at every comma. Field 0 is the exam
// number, 1 the name, 2 the class, 3 the total and 3 + q the answer cell of question q; the title line's
// fields name them, the empty field after the last comma included.
struct ResultFileLine {
    std::string bytes;                // the line as read, GBK, without its line end
    std::vector<std::string> fields;  // UTF-8

    enum Field { kExamNumber = 0, kName = 1, kClass = 2, kTotal = 3, kFirstQuestion = 4 };

    // The first `maxFields` fields as stored, GBK bytes that may not even be valid GBK, for a writer that
    // must give back every byte it did not change.
    std::vector<std::string> storedFields(std::size_t maxFields = std::numeric_limits<std::size_t>::max()) const;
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
    std::vector<ResultFileLine> rows;  // every further line, in file order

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

// Splits result.csv's bytes into its title and rows; an empty file has an empty title and no rows. A row
// keeps the fields the title names, and four at least. Refused: a file or line beyond the limits of
// ResultFileLimits.h, a title naming more questions than a key holds or more columns than a list keeps,
// more rows than a grade has students.
ResultFileRead ParseResultFile(std::string_view bytes);
// The grade's result.csv, read no further than a refusal needs.
ResultFileRead ReadResultFile(const std::filesystem::path& path);

} // namespace qmk
