// The grade's LastExamKeys.csv: the answer key of the last save, read back by the report windows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CQMKApp;
struct CalendarDate;

std::filesystem::path AnswerKeyFilePath(const std::filesystem::path& gradeFolder);

// "<date>,<grade>,<subject>", then one line per key slot: item, answer, "多选", score, judge mode and
// partial score for a multiple-choice slot; item, answer, kind and score for any other.
std::vector<std::string> AnswerKeyFileLines(const CQMKApp& key, const CalendarDate& date);
