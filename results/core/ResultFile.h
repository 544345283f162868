// The grade's result.csv: every graded sheet with its score and answer cells.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQMKApp;
class ResultTable;

std::filesystem::path ResultFilePath(const std::filesystem::path& gradeFolder);

// Title "考号,姓名,班级,总分," and one title per key slot, then one line per row from the top: columns
// 1 to 4 and the slots' answer cells. Every field, the last included, is followed by a comma.
std::vector<std::string> ResultFileLines(const ResultTable& table, const CQMKApp& key);

namespace qmk {

// One line of result.csv as stored: its bytes, and its fields split at every comma. Field 0 is the exam
// number, 1 the name, 2 the class, 3 the total and 3 + q the answer cell of question q; the title line's
// fields name them, the empty field after the last comma included.
struct ResultFileLine {
    std::string bytes;                // the line as read, GBK, without its line end
    std::vector<std::string> fields;  // UTF-8

    enum Field { kExamNumber = 0, kName = 1, kClass = 2, kTotal = 3, kFirstQuestion = 4 };

    // The fields as stored, GBK bytes that may not even be valid GBK, for a writer that must give back
    // every byte it did not change.
    std::vector<std::string> storedFields() const;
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
    ResultFileLine title;              // "考号,姓名,班级,总分,<questions>,"
    std::vector<ResultFileLine> rows;  // every further line, in file order
};

// Splits result.csv's bytes into its title and rows; an empty file has an empty title and no rows.
ResultFileContent ParseResultFile(std::string_view bytes);
// The grade's result.csv, or nothing when it cannot be opened.
std::optional<ResultFileContent> ReadResultFile(const std::filesystem::path& path);

} // namespace qmk
