// Lines of LastExamKeys.csv; readers tell the two key-line forms apart by their field count, 4 or 6.
#include "AnswerKeyFile.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CalendarDate.h"
#include "CNumbers.h"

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
