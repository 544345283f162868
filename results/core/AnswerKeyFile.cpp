// Lines of LastExamKeys.csv; readers tell the two key-line forms apart by their field count, 4 or 6.
#include "AnswerKeyFile.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CalendarDate.h"
#include "CNumbers.h"
#include "Gbk.h"
#include "TextFile.h"
#include "TextRecords.h"

#include <algorithm>

std::filesystem::path AnswerKeyFilePath(const std::filesystem::path& gradeFolder)
{
    return gradeFolder / "LastExamKeys.csv";
}

// Slots run from 1 through KeySlotCount, so an out-of-range question count is clamped and slot 0
// is never written.
std::vector<std::string> AnswerKeyFileLines(const CQMKApp& key, const CalendarDate& date)
{
    std::vector<std::string> lines{date.Text() + "," + key.m_strGrade + "," + key.m_strSubject};
    for (int slot = 1; slot <= KeySlotCount(key); ++slot) {
        // Scores are written with one decimal, so a score of 2 becomes "2.0".
        std::string line = std::to_string(key.m_nItemNo[slot]) + "," + key.m_strAnswer[slot] + ","
            + key.m_strQuestionType[slot] + "," + qmk::FormatFixed(key.m_fScore[slot], 1);
        // Only multiple-choice slots get the two extra fields. This is how readers tell the
        // four-field and six-field forms apart.
        if (key.m_strQuestionType[slot] == kMultipleChoice)
            line += "," + key.m_strJudgeMode[slot] + "," + qmk::FormatFixed(key.m_fPartialScore[slot], 1);
        lines.push_back(line);
    }
    return lines;
}

namespace qmk {

std::string AnswerKeyFileContent::subject() const
{
    return header.size() >= 3 ? header[2] : std::string();
}

AnswerKeyFileContent ParseAnswerKeyFile(std::string_view text)
{
    // A key line has six fields at most; a few more tell one that has more.
    constexpr std::size_t kKeptFields = 8;
    std::vector<std::vector<std::string>> records;
    TextRecordReader reader(text, ',', kKeptFields);
    // Stops once the header and kMaxQuestions key lines are kept, so the slots never outnumber the
    // key's capacity.
    for (const TextRecord* record = reader.next(); record && records.size() <= CQMKApp::kMaxQuestions;
         record = reader.next())
        records.push_back(record->fields);
    // A spreadsheet or an editor that saved the file again may leave empty lines at its end: no slots.
    const auto blank = [](const std::vector<std::string>& fields) {
        return std::ranges::all_of(fields, [](const std::string& field) {
            // A field of only spaces or tabs counts as blank, and a record with no fields is blank
            // too.
            return field.find_first_not_of(" \t") == std::string::npos;
        });
    };
    // Only trailing blank records are dropped. A blank line in the middle keeps its slot.
    while (!records.empty() && blank(records.back()))
        records.pop_back();
    AnswerKeyFileContent content;
    // Empty text leaves both the header and the slots empty, so subject() returns an empty text.
    if (records.empty())
        return content;
    content.header = std::move(records.front());
    content.slots.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
    return content;
}

std::optional<AnswerKeyFileContent> ReadAnswerKeyFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileHead(path, kAnswerKeyFileBytesRead);
    if (!bytes)
        return std::nullopt;
    // The text is converted to UTF-8 before splitting, whichever encoding the file was saved in.
    return ParseAnswerKeyFile(OutsideTextToUtf8(*bytes));
}

void LoadWholeKey(const AnswerKeyFileContent& content, CQMKApp& key)
{
    int slot = 0;
    for (const std::vector<std::string>& fields : content.slots) {
        ++slot;
        if (fields.size() != 4 && fields.size() != 6)
            continue;
        key.m_nItemNo[slot] = LeadingInteger(fields[0]);
        key.m_strAnswer[slot] = fields[1];
        key.m_strQuestionType[slot] = fields[2];
        key.m_fScore[slot] = static_cast<float>(LeadingReal(fields[3]));
        // A four-field line leaves the slot's earlier judge mode and partial score in place.
        if (fields.size() == 6) {
            key.m_strJudgeMode[slot] = fields[4];
            key.m_fPartialScore[slot] = static_cast<float>(LeadingReal(fields[5]));
        }
    }
    // Counts every key line, skipped ones included.
    key.m_nQuestionCount = slot;
}

void LoadItemsAndAnswers(const AnswerKeyFileContent& content, CQMKApp& key)
{
    int slot = 0;
    for (const std::vector<std::string>& fields : content.slots) {
        ++slot;
        key.m_nItemNo[slot] = LeadingInteger(fields[0]);
        // A line with a single field gives its slot an empty answer.
        key.m_strAnswer[slot] = fields.size() > 1 ? fields[1] : std::string();
    }
    key.m_nQuestionCount = slot;
}

} // namespace qmk
