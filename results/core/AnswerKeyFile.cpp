// Lines of LastExamKeys.csv; readers tell the two key-line forms apart by their field count, 4 or 6.
#include "AnswerKeyFile.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CalendarDate.h"
#include "CNumbers.h"
#include "Gbk.h"
#include "TextFile.h"

#include <algorithm>

std::filesystem::path AnswerKeyFilePath(const std::filesystem::path& gradeFolder)
{
    return gradeFolder / "LastExamKeys.csv";
}

std::vector<std::string> AnswerKeyFileLines(const CQMKApp& key, const CalendarDate& date)
{
    std::vector<std::string> lines{date.Text() + "," + key.m_strGrade + "," + key.m_strSubject};
    for (int slot = 1; slot <= KeySlotCount(key); ++slot) {
        std::string line = std::to_string(key.m_nItemNo[slot]) + "," + key.m_strAnswer[slot] + ","
            + key.m_strQuestionType[slot] + "," + qmk::FormatFixed(key.m_fScore[slot], 1);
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

AnswerKeyFileContent ParseAnswerKeyFile(std::vector<std::string> lines)
{
    AnswerKeyFileContent content;
    // A spreadsheet or an editor that saved the file again may leave empty lines at its end: no slots.
    while (!lines.empty() && lines.back().find_first_not_of(" \t,") == std::string::npos)
        lines.pop_back();
    if (lines.empty())
        return content;
    content.header = SplitFields(lines[0], ',');
    const std::size_t keyLines = std::min<std::size_t>(lines.size() - 1, CQMKApp::kMaxQuestions);
    for (std::size_t i = 1; i <= keyLines; ++i)
        content.slots.push_back(SplitFields(lines[i], ','));
    return content;
}

std::optional<AnswerKeyFileContent> ReadAnswerKeyFile(const std::filesystem::path& path)
{
    const std::optional<std::string> bytes = ReadFileHead(path, kAnswerKeyFileBytesRead);
    if (!bytes)
        return std::nullopt;
    return ParseAnswerKeyFile(SplitLines(OutsideTextToUtf8(*bytes)));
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
        if (fields.size() == 6) {
            key.m_strJudgeMode[slot] = fields[4];
            key.m_fPartialScore[slot] = static_cast<float>(LeadingReal(fields[5]));
        }
    }
    key.m_nQuestionCount = slot;
}

void LoadItemsAndAnswers(const AnswerKeyFileContent& content, CQMKApp& key)
{
    int slot = 0;
    for (const std::vector<std::string>& fields : content.slots) {
        ++slot;
        key.m_nItemNo[slot] = LeadingInteger(fields[0]);
        key.m_strAnswer[slot] = fields.size() > 1 ? fields[1] : std::string();
    }
    key.m_nQuestionCount = slot;
}

} // namespace qmk
