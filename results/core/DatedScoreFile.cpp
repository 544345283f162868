// Lines of the dated score file; nothing reads it back, it is the teacher's copy of one exam.
#include "DatedScoreFile.h"

#include "AnswerKeySlots.h"
#include "CalendarDate.h"
#include "CNumbers.h"
#include "ResultTable.h"

namespace {

constexpr const char* kStarLine = "★★★★★★★★★★★★★★★★★★★";

// Sum and quotient in single precision, as the averages have always been computed: each score is added
// as the double it reads as and only the sum is rounded, so ties print as they always have. An empty
// list has no average; it prints as 0.00.
float GradeAverage(const ResultTable& table)
{
    if (table.rowCount() == 0)
        return 0.0f;
    float sum = 0.0f;
    for (int row = 0; row < table.rowCount(); ++row)
        sum = static_cast<float>(sum + qmk::LeadingReal(table.cell(row, ResultTable::kScore)));
    return sum / static_cast<float>(table.rowCount());
}

// Share of rows, in percent, whose cell equals the key's letters exactly; partial and wrong cells
// carry brackets and so never count.
float CorrectRate(const ResultTable& table, int column, const std::string& answer)
{
    int correct = 0;
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.cell(row, column) == answer)
            ++correct;
    return static_cast<float>(correct) / static_cast<float>(table.rowCount()) * 100.0f;
}

} // namespace

std::string DatedScoreBaseName(const CQMKApp& key, const CalendarDate& date)
{
    return date.Text() + "_" + key.m_strGrade + "_" + key.m_strSubject;
}

std::filesystem::path DatedScoreFilePath(const std::filesystem::path& gradeFolder, const CQMKApp& key,
                                         const CalendarDate& date)
{
    return gradeFolder / (DatedScoreBaseName(key, date) + ".csv");
}

std::vector<std::string> DatedScoreFileLines(const ResultTable& table, const CQMKApp& key,
                                             const CalendarDate& date)
{
    std::vector<std::string> lines{DatedScoreBaseName(key, date), "", "考号,姓名,班级,得分"};
    for (int row = 0; row < table.rowCount(); ++row) {
        lines.push_back(table.cell(row, ResultTable::kExamNumber) + "," + table.cell(row, ResultTable::kName) + ","
                        + table.cell(row, ResultTable::kClass) + "," + table.cell(row, ResultTable::kScore));
    }
    lines.push_back(kStarLine);
    lines.push_back("这次考试的年级平均分是：" + qmk::FormatFixed(GradeAverage(table), 2));
    lines.push_back(kStarLine);
    if (table.rowCount() == 0)
        return lines;
    for (int slot = 1; slot <= KeySlotCount(key); ++slot) {
        const int column = ResultTable::kFirstQuestion - 1 + slot;
        lines.push_back(table.slotTitle(slot, key.m_nItemNo[slot]) + "的正答率为："
                        + qmk::FormatFixed(CorrectRate(table, column, key.m_strAnswer[slot]), 1) + "%。");
    }
    return lines;
}
