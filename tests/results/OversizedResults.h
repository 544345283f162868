// Result files and backups at the edge of what a grade's results can be, and past it.
#pragma once

#include "TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oversized {

// An answer key holds 199 questions; a grade's roster holds 1999 students; a list keeps 256 columns.
constexpr int kMostQuestions = 199;
constexpr int kMostRows = 1999;
constexpr int kMostColumns = 256;
constexpr std::size_t kFileLimit = 32u << 20;

// Megabytes, for memory bounds that read as such.
constexpr std::int64_t MB(std::int64_t megabytes)
{
    return megabytes << 20;
}

// The answer cells of a row, the longest kind of cell the grading step writes in each; no more than a
// key holds, so that a file naming more questions is within every other limit.
inline std::string AnswerCells(int questions)
{
    std::string cells;
    for (int q = 1; q <= std::min(questions, kMostQuestions); ++q)
        cells += ",【ABCDEFGH】";
    return cells;
}

inline std::string QuestionTitles(int questions)
{
    std::string titles;
    for (int q = 1; q <= questions; ++q)
        titles += ",第" + std::to_string(q) + "题";
    return titles;
}

// Columns a teacher adds after the questions: their titles, and a row's cells in them.
inline std::string AddedTitles(int added)
{
    std::string titles;
    for (int column = 1; column <= added; ++column)
        titles += ",附加" + std::to_string(column);
    return titles;
}
inline std::string AddedCells(int added)
{
    std::string cells;
    for (int column = 1; column <= added; ++column)
        cells += ",1";
    return cells;
}

// result.csv with `questions` question columns and `rows` rows as the save writes it, every field
// followed by a comma, and `added` columns a teacher appended; every row's name is `name`.
inline std::string ResultFile(int questions, int rows, std::string_view name, int added = 0)
{
    std::vector<std::string> lines{"考号,姓名,班级,总分" + QuestionTitles(questions) + AddedTitles(added) + ","};
    for (int row = 1; row <= rows; ++row)
        lines.push_back(std::to_string(100000 + row) + "," + std::string(name) + ",1,1.0" + AnswerCells(questions)
                        + AddedCells(added) + ",");
    return qmk::JoinGbkLines(lines);
}
constexpr int kResultFileFirstRowLine = 2;
// The columns before the questions; the empty one after the last comma is none.
constexpr int kResultFileFixedColumns = 4;

// interrupt.bak with one key line, `questions` question titles and `rows` records as the backup
// writes them, and `added` columns more, as no backup has; every record's name is `name`.
inline std::string Backup(int questions, int rows, std::string_view name, int added = 0)
{
    std::vector<std::string> lines{"1 S A 1.0", "阅卷记录",
                                   "序号,考号,姓名,班级,总分" + QuestionTitles(questions) + AddedTitles(added)};
    for (int row = 1; row <= rows; ++row)
        lines.push_back(std::to_string(row) + "," + std::to_string(100000 + row) + "," + std::string(name)
                        + ",1,1.0" + AnswerCells(questions) + AddedCells(added));
    return qmk::JoinGbkLines(lines);
}
constexpr int kBackupFirstRowLine = 4;
constexpr int kBackupFixedColumns = 5;

// A file beyond one limit, and what its refusal says after the file's name.
struct Refused {
    const char* what;
    std::string bytes;
    std::string reason;
};

// A file beyond each limit, built by `of` (ResultFile or Backup), whose first row is on `firstRowLine`
// and whose questions follow `fixedColumns` columns.
template <class Build>
std::vector<Refused> RefusedFiles(Build of, int firstRowLine, int fixedColumns)
{
    // A name of commas: a reader that splits the whole line makes a field of every one. A list lays a
    // long name out whenever it draws its cell.
    const std::string commas(4 << 20, ',');
    const std::string longName(1 << 20, 'x');
    std::string large;
    while (large.size() <= kFileLimit)
        large += std::string(63, 'x') + "\n";
    const std::string tooManyQuestions = "题目数量超过标准答案最多的199题";
    const std::string tooLong = "第" + std::to_string(firstRowLine) + "行超过16KB";
    return {
        {"a question more than a key holds", of(kMostQuestions + 1, 1, "学生", 0), tooManyQuestions},
        {"a row more than a grade holds", of(kMostQuestions, kMostRows + 1, "学生", 0),
         "阅卷记录超过1999条，多于一个年级的学生人数"},
        {"1000 questions and 2000 rows", of(1000, 2000, "学生", 0), tooManyQuestions},
        {"a column more than a list keeps", of(kMostQuestions, 1, "学生", kMostColumns - fixedColumns - kMostQuestions + 1),
         "标题超过256列"},
        {"a line of 4 MB of commas", of(1, 1, commas, 0), tooLong},
        {"names of 1 MB", of(1, 4, longName, 0), tooLong},
        {"a file of more than 32 MB", large, "文件超过32MB"},
    };
}

} // namespace oversized
