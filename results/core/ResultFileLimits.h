// How much of a grade's results the program keeps, so that a result file or backup claiming more is refused.
#pragma once

#include "QMKApp.h"
#include "TextLineReader.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {

// A grade's roster holds at most this many students, each graded once.
inline constexpr int kMaxResultRows = CQMKApp::kMaxStudents;
// The longest line the program writes, a row of 100 answer cells of at most 12 bytes beside a student's
// fields, takes under 1.5 KB. The windows list every cell of a line, so a longer one is refused: a
// single cell of a megabyte holds a list up for seconds.
inline constexpr std::size_t kMaxResultLineBytes = 4 << 10;
// Above any file of a grade's rows within those limits; the readers hold a file whole, so a larger one
// is not even read.
inline constexpr std::size_t kMaxResultFileBytes = 16 << 20;

// "<path>：<reason>，请检查".
std::string RefusedFileText(const std::filesystem::path& path, std::string_view reason);

// A result file's lines one at a time: the file and each line within the limits above, its title naming
// no more questions than the largest sheet type of the catalogue, its rows no more than a grade holds.
class ResultLineReader {
public:
    explicit ResultLineReader(std::string_view bytes);

    // The next line without its end, or nothing at the end of the file or once it is refused.
    std::optional<std::string_view> next();
    // next() for a title line whose first `headFields` titles are no questions. Its questions are counted
    // by its commas before the line is split or checked for its length, so that a title naming more
    // questions than any sheet is refused for what it is.
    std::optional<std::string_view> nextTitle(int headFields);
    // next() for a row after the title, the file refused at a row more than a grade holds.
    std::optional<std::string_view> nextRow();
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

    TextLineReader m_lines;
    int m_rows = 0;
    std::string m_refusal;
};

} // namespace qmk
