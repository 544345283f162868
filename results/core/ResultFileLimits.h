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
// The fixed columns, the questions of the largest key and the empty title after a last comma take 205;
// the rest are for the columns a teacher adds in a spreadsheet (主观题, 总成绩, 排名). A row keeps one
// field per column, so this bounds what a file of short lines costs.
inline constexpr int kMaxResultColumns = 256;
// The longest line the program writes: a row of a four-digit sequence number, a roster's longest exam
// number, name and class, a 42-character total and 199 answer cells of at most 12 bytes ("【ABCDEFGH】"),
// with their commas; a title of 199 "第<n>题" with any item number takes 3.2 KB.
inline constexpr std::size_t kLongestWrittenRowBytes = 4 + kMaxExamNumberBytes + kMaxNameBytes + kMaxClassBytes
                                                       + 42 + kMaxResultQuestions * 12 + kMaxResultColumns;
// The windows lay out every cell of a line, so a longer one is refused: a single cell of a megabyte
// holds a list up for seconds. What is beyond the longest written line leaves a teacher's columns room.
inline constexpr std::size_t kMaxResultLineBytes = 8 << 10;
static_assert(kLongestWrittenRowBytes < kMaxResultLineBytes);
// A title and the most rows, every line as long as a line may be, after a backup's key lines: the
// readers hold a file whole, so a larger one is not even read.
inline constexpr std::size_t kMaxResultFileBytes = 16 << 20;

// "<path>：<reason>，请检查".
std::string RefusedFileText(const std::filesystem::path& path, std::string_view reason);

// A result file's records one at a time, as a spreadsheet writes CSV (TextRecordReader over text whose
// commas, quotes and line ends are single bytes: GBK or UTF-8): the text and each record within the limits
// above, its title naming no more questions than a key holds and no more columns than a list keeps, its
// rows no more than a grade holds and none with more fields than a list keeps columns.
class ResultRecordReader {
public:
    explicit ResultRecordReader(std::string_view text);

    // The title record, with the text's rows counted and measured first, so that a file refused for them
    // costs nothing beyond its bytes; nothing once the file is refused. `toUtf8` turns a title field into
    // UTF-8 for its questions to be counted; the first `headFields` titles are no questions.
    const TextRecord* nextTitle(int headFields, std::string (*toUtf8)(std::string_view));
    // The next record; nothing at the end or once the file is refused.
    const TextRecord* next();
    // Why the file is refused; empty while it is not.
    const std::string& refusal() const { return m_refusal; }

private:
    // The record, or nothing with the file refused when it is longer than a line may be.
    const TextRecord* checked(const TextRecord* record, std::string_view before);
    bool rowsWithinLimits();
    void refuse(std::string reason) { m_refusal = std::move(reason); }

    TextRecordReader m_records;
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
