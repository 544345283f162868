// The dated score sheet of one save: scores, the grade average and the correct rate of every question.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CQMKApp;
class ResultTable;
struct CalendarDate;

// "<date>_<grade>_<subject>": the title of an exam's score listings.
std::string DatedExamTitle(const CalendarDate& date, std::string_view grade, std::string_view subject);
// The title with the key's grade and subject: the file's base name and its first line.
std::string DatedScoreBaseName(const CQMKApp& key, const CalendarDate& date);
std::filesystem::path DatedScoreFilePath(const std::filesystem::path& gradeFolder, const CQMKApp& key,
                                         const CalendarDate& date);

// The base name, an empty line, "考号,姓名,班级,得分", columns 1 to 4 of every row, the grade average
// between two star lines and, when there are rows, one correct-rate line per key slot.
std::vector<std::string> DatedScoreFileLines(const ResultTable& table, const CQMKApp& key,
                                             const CalendarDate& date);
