// Which saved rows of the exam a save replaces and which it keeps.
#include "SavedRowMatch.h"

#include "ExamNumber.h"
#include "SavedExamResults.h"

#include <deque>
#include <optional>
#include <unordered_map>

namespace qmk {

namespace {

// A row's cells as the program writes them, but its 序号, which a row saved and listed again has anew:
// the exam number zero-filled and the total as "%.1f", whatever a spreadsheet that saved the file again
// made of them; empty cells at its end are none, whatever the columns it was cut or padded to.
std::string RowKey(const std::vector<std::string>& cells, int examDigits)
{
    std::size_t end = cells.size();
    while (end > ResultTable::kExamNumber && cells[end - 1].empty())
        --end;
    std::string key;
    for (std::size_t column = ResultTable::kExamNumber; column < end; ++column) {
        if (column == ResultTable::kExamNumber)
            key.append(ZeroFilledExamNumber(cells[column], examDigits));
        else if (column == ResultTable::kScore)
            key.append(WrittenScore(cells[column]));
        else
            key.append(cells[column]);
        key.push_back('\x1f');
    }
    return key;
}

// The saved lines not yet stood for, by their cells, each kind in file order.
class UnmatchedLines {
public:
    UnmatchedLines(const std::vector<SavedResultRow>& saved, int examDigits)
        : m_matched(saved.size(), false), m_examDigits(examDigits)
    {
        for (std::size_t line = 0; line < saved.size(); ++line)
            m_byKey[RowKey(saved[line].cells, examDigits)].push_back(line);
    }

    // The first saved line not stood for with these cells, now stood for.
    std::optional<std::size_t> take(const std::vector<std::string>& cells)
    {
        const auto found = m_byKey.find(RowKey(cells, m_examDigits));
        if (found == m_byKey.end() || found->second.empty())
            return std::nullopt;
        const std::size_t line = found->second.front();
        found->second.pop_front();
        m_matched[line] = true;
        return line;
    }

    bool matched(std::size_t line) const { return m_matched[line]; }

private:
    std::unordered_map<std::string, std::deque<std::size_t>> m_byKey;
    std::vector<bool> m_matched;
    int m_examDigits;
};

} // namespace

SavedRowMatch MatchSavedRows(const std::vector<SavedResultRow>& saved, const ResultTable& table, int examDigits)
{
    SavedRowMatch match;
    UnmatchedLines unmatched(saved, examDigits);
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<SavedResultRow> found;
        for (const SavedResultRow& origin : table.savedLines(row)) {
            if (const std::optional<std::size_t> line = unmatched.take(origin.cells))
                found.push_back(saved[*line]);
        }
        if (!found.empty())
            match.addedCells.emplace_back(row, AddedCellsOf(found));
    }
    // A line a listed row stands for is not removed with another row of the same cells: a backup that
    // brought back a row the teacher deleted stands for its line again.
    for (const SavedResultRow& origin : table.removedSavedRows()) {
        if (unmatched.take(origin.cells))
            ++match.removed;
    }
    for (std::size_t line = 0; line < saved.size(); ++line) {
        if (!unmatched.matched(line))
            match.kept.push_back(saved[line]);
    }
    return match;
}

void RestoredRowsStandForSavedLines(ResultTable& table, const std::vector<SavedResultRow>& saved, int examDigits)
{
    UnmatchedLines unmatched(saved, examDigits);
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells.push_back(table.cell(row, column));
        if (const std::optional<std::size_t> line = unmatched.take(cells))
            table.setSavedLine(row, saved[*line]);
    }
}

std::string SavedRowMatch::note() const
{
    if (kept.empty())
        return {};
    return "\n此前保存的" + std::to_string(kept.size())
        + "条阅卷记录未在列表中列出，无法确定是否与列表中的记录为同一张答题卡，已全部保留在result.csv中并列在列表末尾。";
}

} // namespace qmk
