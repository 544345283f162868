// How much of a grade's results the program writes, so that a result file or backup holding more is refused.
#pragma once

#include "QMKApp.h"
#include "StudentEntry.h"
#include "TextLineReader.h"
#include "TextRecords.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// A grade's roster holds at most this many students, and a grading list takes no row past it.
inline constexpr int kMaxResultRows = CQMKApp::kMaxStudents;
// A list has a question column per key slot. A key may name a question twice, so it holds more
// questions than the largest sheet has.
inline constexpr int kMaxResultQuestions = CQMKApp::kMaxQuestions;
// The fixed columns and the questions of the largest key take 203; the rest are for the columns a
// teacher adds in a spreadsheet (主观题, 总成绩, 排名). A row keeps one field per column, so this bounds
// what a file of short lines costs. The empty field after a last comma, which the program writes on
// every line and a spreadsheet may drop, is no column: a file of the most columns saved without it is
// read again once the program has written it.
inline constexpr int kMaxResultColumns = 256;
// The longest cells the program writes, in GBK: a roster's exam number, name and class; a total
// (-3.4e38 to one decimal: 42 characters) and every answer cell ("【ABCDEFGH】") or question title
// ("第-2147483648题", the longest item number) of the largest key.
inline constexpr std::size_t kLongestWrittenStudentBytes = kMaxExamNumberBytes + kMaxNameBytes + kMaxClassBytes;
inline constexpr std::size_t kLongestWrittenScoreBytes = 42 + static_cast<std::size_t>(kMaxResultQuestions) * 15;
// The longest line the program writes of its own: those cells and a comma after each column.
inline constexpr std::size_t kLongestWrittenRowBytes =
    kLongestWrittenStudentBytes + kLongestWrittenScoreBytes + kMaxResultColumns;
// The windows lay out every cell of a line, so a longer one is refused: a single cell of a megabyte
// holds a list up for seconds. A line is measured as the program would write it again, its own cells
// counted at their longest (ResultRecordReader): what is beyond the program's longest line, more than
// 8 KB, is for a teacher's columns whatever the rest of the line holds.
inline constexpr std::size_t kMaxResultLineBytes = 16 << 10;
static_assert(kLongestWrittenRowBytes + (8 << 10) <= kMaxResultLineBytes);
// A title and the most rows, every line as long as a line may be, with its line end: every file the
// program writes from one it read. The readers hold a file whole, so a larger one is not even read.
inline constexpr std::size_t kMaxResultFileBytes = 32 << 20;
static_assert((kMaxResultRows + 1) * (kMaxResultLineBytes + 2) <= kMaxResultFileBytes);

// Why a result file larger than kMaxResultFileBytes is refused.
std::string ResultFileTooLarge();

// "<path>：<reason>，请检查".
std::string RefusedFileText(const std::filesystem::path& path, std::string_view reason);

// A result file's records one at a time, as a spreadsheet writes CSV or tab-separated text (TextRecordReader
// over text whose separators, quotes and line ends are single bytes: GBK or UTF-8): the text and each record within the limits
// above, its title naming no more questions than a key holds and no more columns than a list keeps, its
// rows no more than a grade holds and none with more fields than a list keeps columns.
//
// A record is measured as the program writes it again: each field as RecordField writes it, and a comma
// after each column a list keeps, with the exam number, name and class counted at least as long as
// the program's longest (the exam number alone at least as long as its longest, which the grading
// lists fill with zeros), and the total and answers likewise. Grading a student again, or scoring the
// answers again, puts cells no longer than those in their place and keeps the rest as read, so what
// the program writes from a record it read measures no more: a file read is read again after every
// save. UTF-8 text is measured as it stands, taking at least as many bytes as it takes in GBK.
class ResultRecordReader {
public:
    ResultRecordReader(std::string_view text, char separator);

    // The title record, with the text's rows counted and measured first, so that a file refused for them
    // costs nothing beyond its bytes; nothing once the file is refused. `toUtf8` turns a title field into
    // UTF-8 for its questions to be counted; the first `headFields` titles are no questions.
    const TextRecord* nextTitle(int headFields, std::string (*toUtf8)(std::string_view));
    // The next record; nothing at the end or once the file is refused.
    const TextRecord* next();
    // Why the file is refused; empty while it is not.
    const std::string& refusal() const { return m_refusal; }

private:
    // Whether the record measures no more than a line may be; the file is refused when it measures more.
    bool fits(const TextRecord& record);
    bool rowsWithinLimits();
    void refuse(std::string reason) { m_refusal = std::move(reason); }

    TextRecordReader m_records;
    int m_questions = 0;  // the title's
    std::string m_refusal;
};

// A result file's lines one at a time: the file and each line within the limits above, its title naming
// no more questions than a key holds and no more columns than a list keeps, its rows no more than a
// grade holds.
class ResultLineReader {
public:
    explicit ResultLineReader(std::string_view bytes);

    // The next line without its end, or nothing at the end of the file or once it is refused.
    std::optional<std::string_view> next();
    // next() for a title line whose first `headFields` titles are no questions. Its questions and columns
    // are counted before the line is split or checked for its length, so that a title naming more of
    // them than a list keeps is refused for what it is. The rows after it are counted and measured
    // before any is given, so a file refused for them, a row more than a grade holds or a line too
    // long, costs nothing beyond its bytes.
    std::optional<std::string_view> nextTitle(int headFields);
    // The number of the line `next` gave last, from 1.
    int lineNumber() const { return m_lines.lineNumber(); }
    // Why the file is refused; empty while it is not.
    const std::string& refusal() const { return m_refusal; }

private:
    void refuse(std::string reason);
    // The next line as it stands, or nothing once the file is refused.
    std::optional<std::string_view> take();
    // The line, or nothing with the file refused when it is longer than a line may be.
    std::optional<std::string_view> checkedLength(std::optional<std::string_view> line);
    // Refuses the file when line `number` is longer than a line may be.
    bool tooLong(std::string_view line, int number);
    // Whether the lines after the title are no more rows than a grade holds, none longer than a line
    // may be; the file is refused at the first that is not.
    bool rowsWithinLimits();

    TextLineReader m_lines;
    std::string m_refusal;
};

} // namespace qmk
