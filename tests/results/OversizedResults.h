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

// The largest sheet type has 100 questions; a grade's roster holds 1999 students.
constexpr int kMostQuestions = 100;
constexpr int kMostRows = 1999;
constexpr std::size_t kFileLimit = 16u << 20;

// Megabytes, for memory bounds that read as such.
constexpr std::int64_t MB(std::int64_t megabytes)
{
    return megabytes << 20;
}

// The answer cells of a row, the longest kind of cell the grading step writes in each; no more than a
// sheet has, so that a file naming more questions is within every other limit.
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

// result.csv with `questions` question columns and `rows` rows as the save writes it, every field
// followed by a comma; every row's name is `name`.
inline std::string ResultFile(int questions, int rows, std::string_view name)
{
    std::vector<std::string> lines{"考号,姓名,班级,总分" + QuestionTitles(questions) + ","};
    for (int row = 1; row <= rows; ++row)
        lines.push_back(std::to_string(100000 + row) + "," + std::string(name) + ",1,1.0" + AnswerCells(questions)
                        + ",");
    return qmk::JoinGbkLines(lines);
}
constexpr int kResultFileFirstRowLine = 2;

// interrupt.bak with one key line, `questions` question titles and `rows` records as the backup
// writes them; every record's name is `name`.
inline std::string Backup(int questions, int rows, std::string_view name)
{
    std::vector<std::string> lines{"1 S A 1.0", "阅卷记录", "序号,考号,姓名,班级,总分" + QuestionTitles(questions)};
    for (int row = 1; row <= rows; ++row)
        lines.push_back(std::to_string(row) + "," + std::to_string(100000 + row) + "," + std::string(name)
                        + ",1,1.0" + AnswerCells(questions));
    return qmk::JoinGbkLines(lines);
}
constexpr int kBackupFirstRowLine = 4;

// A file beyond one limit, and what its refusal says after the file's name.
struct Refused {
    const char* what;
    std::string bytes;
    std::string reason;
};

// A file beyond each limit, built by `of` (ResultFile or Backup), whose first row is on `firstRowLine`.
template <class Build>
std::vector<Refused> RefusedFiles(Build of, int firstRowLine)
{
    // A name of commas: a reader that splits the whole line makes a field of every one. A list lays a
    // long name out whenever it draws its cell.
    const std::string commas(4 << 20, ',');
    const std::string longName(1 << 20, 'x');
    std::string large;
    while (large.size() <= kFileLimit)
        large += std::string(63, 'x') + "\n";
    const std::string tooManyQuestions = "题目数量超过答题卡最大题目数量100";
    return {
        {"a question more than any sheet", of(kMostQuestions + 1, 1, "学生"), tooManyQuestions},
        {"a row more than a grade holds", of(kMostQuestions, kMostRows + 1, "学生"),
         "阅卷记录超过1999条，多于一个年级的学生人数"},
        {"1000 questions and 2000 rows", of(1000, 2000, "学生"), tooManyQuestions},
        {"a line of 4 MB of commas", of(1, 1, commas), "第" + std::to_string(firstRowLine) + "行超过4KB"},
        {"names of 1 MB", of(1, 4, longName), "第" + std::to_string(firstRowLine) + "行超过4KB"},
        {"a file of more than 16 MB", large, "文件超过16MB"},
    };
}

} // namespace oversized
