// Lines of result.csv; column 0 (序号) is not kept and the score column is titled 总分.
#include "ResultFile.h"

#include "AnswerKeySlots.h"
#include "ResultTable.h"

std::filesystem::path ResultFilePath(const std::filesystem::path& gradeFolder)
{
    return gradeFolder / "result.csv";
}

std::vector<std::string> ResultFileLines(const ResultTable& table, const CQMKApp& key)
{
    const int slots = KeySlotCount(key);
    std::string title = "考号,姓名,班级,总分,";
    for (int slot = 1; slot <= slots; ++slot)
        title += table.slotTitle(slot, key.m_nItemNo[slot]) + ",";
    std::vector<std::string> lines{title};
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string line;
        for (int column = ResultTable::kExamNumber; column < ResultTable::kFirstQuestion + slots; ++column)
            line += table.cell(row, column) + ",";
        lines.push_back(line);
    }
    return lines;
}
