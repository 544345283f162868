// The backup's key lines keep the judge mode only when one is set; its records keep column 0.
#include "BackupFile.h"

#include "AnswerKeySlots.h"
#include "AnswerScoring.h"
#include "CNumbers.h"
#include "ResultTable.h"
#include "TextFile.h"

#include <mutex>

namespace {

std::string KeyLine(const CQMKApp& key, int slot)
{
    std::string line = std::to_string(key.m_nItemNo[slot]) + " "
        + (key.m_strQuestionType[slot] == kSingleChoice ? "S" : "M") + " " + key.m_strAnswer[slot] + " "
        + qmk::FormatFixed(key.m_fScore[slot], 1);
    if (!key.m_strJudgeMode[slot].empty()) {
        line += key.m_strJudgeMode[slot] == kStrictJudge ? " SC " : " MA ";
        line += qmk::FormatFixed(key.m_fPartialScore[slot], 1);
    }
    return line;
}

// The five fixed columns each end with a comma; the question columns are joined. Built in place: a
// grading window makes the lines of a whole grade on its own thread.
std::string RecordLine(int slots, const std::vector<std::string>& fixed, auto questionText)
{
    std::string line;
    for (const auto& text : fixed) {
        line += text;
        line += ',';
    }
    for (int slot = 1; slot <= slots; ++slot) {
        if (slot > 1)
            line += ',';
        line += questionText(slot);
    }
    return line;
}

} // namespace

std::filesystem::path BackupFilePath()
{
    return "interrupt.bak";
}

std::vector<std::string> BackupFileLines(const CQMKApp& key, const ResultTable& table)
{
    const int slots = KeySlotCount(key);
    std::vector<std::string> lines;
    for (int slot = 1; slot <= slots; ++slot)
        lines.push_back(KeyLine(key, slot));
    lines.push_back("阅卷记录");
    lines.push_back(RecordLine(slots, {"序号", "考号", "姓名", "班级", "总分"},
                               [&](int slot) { return table.slotTitle(slot, key.m_nItemNo[slot]); }));
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<std::string> fixed;
        for (int column = ResultTable::kSequence; column < ResultTable::kFirstQuestion; ++column)
            fixed.push_back(table.cell(row, column));
        lines.push_back(RecordLine(slots, fixed, [&](int slot) {
            return table.cell(row, ResultTable::kFirstQuestion - 1 + slot);
        }));
    }
    return lines;
}

std::optional<FileFailure> WriteBackup(const std::vector<std::string>& lines)
{
    const std::string bytes = qmk::JoinGbkLines(lines);
    // The writers of every window replace one file, through one name it is written under first.
    static std::mutex replacing;
    std::lock_guard lock(replacing);
    if (qmk::WriteFileAtomically(BackupFilePath(), bytes))
        return std::nullopt;
    return FileFailure{BackupFilePath()};
}

std::optional<FileFailure> WriteBackup(const CQMKApp& key, const ResultTable& table)
{
    return WriteBackup(BackupFileLines(key, table));
}
