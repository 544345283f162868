// The grade's LastExamKeys.csv: the answer key of the last save, read back by the report windows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CQMKApp;
struct CalendarDate;

std::filesystem::path AnswerKeyFilePath(const std::filesystem::path& gradeFolder);

// "<date>,<grade>,<subject>", then one line per key slot: item, answer, "多选", score, judge mode and
// partial score for a multiple-choice slot; item, answer, kind and score for any other.
std::vector<std::string> AnswerKeyFileLines(const CQMKApp& key, const CalendarDate& date);

namespace qmk {

// LastExamKeys.csv as read: line 1's fields (date, grade, subject) and the fields of the key lines
// after it, line 2 holding slot 1. Key lines past the key's last slot are not kept.
struct AnswerKeyFileContent {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> slots;

    // The subject of line 1, or an empty text when the line has fewer than three fields.
    std::string subject() const;
};

// The file's text split into records as spreadsheets write CSV (quotes read); empty lines, or lines of
// commas, at its end are none of its slots.
AnswerKeyFileContent ParseAnswerKeyFile(std::string_view text);
// A reader takes no more of LastExamKeys.csv than this: its lines take under 50 bytes, so these hold a
// whole key many times over, and a file of any size costs no more.
inline constexpr std::size_t kAnswerKeyFileBytesRead = 64 << 10;
// The grade's LastExamKeys.csv, its first kAnswerKeyFileBytesRead bytes, or nothing when it cannot be opened.
// The program writes it in GBK; one saved again in UTF-8 or UTF-16 by another program reads the same.
std::optional<AnswerKeyFileContent> ReadAnswerKeyFile(const std::filesystem::path& path);

// Puts the whole key into the exam state: every slot with four or six fields takes them all (a slot with
// another count keeps what it held), and the question count becomes the number of key lines.
void LoadWholeKey(const AnswerKeyFileContent& content, CQMKApp& key);
// Puts only the question numbers and answers into the exam state, and the question count.
void LoadItemsAndAnswers(const AnswerKeyFileContent& content, CQMKApp& key);

} // namespace qmk
