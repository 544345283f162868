// How much of a grade's results the program keeps, so that a result file or backup claiming more is refused.
#pragma once

#include "QMKApp.h"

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

// The most questions a sheet type of the catalogue has: no sheet gives a row more answer cells.
int MostSheetQuestions();

// The question titles of a title line (GBK, as read) after its `headFields` fixed titles, an empty last
// one not counted: counted by its commas, before the line is split or checked for its length, so that
// a title naming more questions than any sheet is refused for what it is.
int TitleQuestionCount(std::string_view titleLine, int headFields);

// Why a file names more questions or holds more rows than any grade's results, for RefusedFileText.
std::string TooManyQuestionsReason();
std::string TooManyRowsReason();

// "<path>：<reason>，请检查".
std::string RefusedFileText(const std::filesystem::path& path, std::string_view reason);

// A result file's lines one at a time, the file and each line within the limits above.
class ResultLineReader {
public:
    explicit ResultLineReader(std::string_view bytes);

    // The next line without its end, or nothing at the end of the file or once it is refused.
    std::optional<std::string_view> next();
    // The line `next` gives next, not yet checked; nothing at the end of the file or once it is refused.
    std::optional<std::string_view> peek() const;
    // The number of the line `next` gave last, from 1.
    int lineNumber() const { return m_lineNumber; }
    // Why the file is refused (too large, or the line last taken too long); empty while it is not.
    const std::string& refusal() const { return m_refusal; }

private:
    std::string_view m_rest;
    int m_lineNumber = 0;
    std::string m_refusal;
};

} // namespace qmk
