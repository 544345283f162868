// The grade's result.csv: every graded sheet with its score and answer cells.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CQMKApp;
class ResultTable;

std::filesystem::path ResultFilePath(const std::filesystem::path& gradeFolder);

// Title "考号,姓名,班级,总分," and one title per key slot, then one line per row from the top: columns
// 1 to 4 and the slots' answer cells. Every field, the last included, is followed by a comma.
std::vector<std::string> ResultFileLines(const ResultTable& table, const CQMKApp& key);
