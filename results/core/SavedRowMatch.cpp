// Which saved rows of the exam a save replaces and which it keeps.
#include "SavedRowMatch.h"

#include "CNumbers.h"

#include <deque>
#include <optional>
#include <unordered_map>

namespace qmk {

namespace {

// A row's cells but its 序号, which a row saved and listed again has anew; empty cells at its end are
// none, whatever the columns it was cut or padded to.
std::string RowKey(const std::vector<std::string>& cells)
{
    std::size_t end = cells.size();
    while (end > ResultTable::kExamNumber && cells[end - 1].empty())
        --end;
    std::string key;
    for (std::size_t column = ResultTable::kExamNumber; column < end; ++column)
        key.append(cells[column]).push_back('\x1f');
    return key;
}

bool IsStudentNumber(const std::string& number)
{
    return !number.empty() && AllDigits(number);
}

// The saved rows not yet stood for, by their cells, each kind in file order.
class UnmatchedRows {
public:
    explicit UnmatchedRows(const std::vector<SavedResultRow>& saved) : m_matched(saved.size(), false)
    {
        for (std::size_t row = 0; row < saved.size(); ++row)
            m_byKey[RowKey(saved[row].cells)].push_back(row);
    }

    // The first saved row not stood for with these cells, now stood for.
    std::optional<std::size_t> take(const std::vector<std::string>& cells)
    {
        const auto found = m_byKey.find(RowKey(cells));
        while (found != m_byKey.end() && !found->second.empty()) {
            const std::size_t row = found->second.front();
            found->second.pop_front();
            if (!m_matched[row]) {
                m_matched[row] = true;
                return row;
            }
        }
        return std::nullopt;
    }

    bool matched(std::size_t row) const { return m_matched[row]; }
    void match(std::size_t row) { m_matched[row] = true; }

private:
    std::unordered_map<std::string, std::deque<std::size_t>> m_byKey;
    std::vector<bool> m_matched;
};

} // namespace

SavedRowMatch MatchSavedRows(const std::vector<SavedResultRow>& saved, const ResultTable& table)
{
    SavedRowMatch match;
    UnmatchedRows unmatched(saved);
    std::vector<bool> hasAdded(static_cast<std::size_t>(table.rowCount()), false);
    auto giveAdded = [&](int row, const std::vector<std::string>& added) {
        if (added.empty() || hasAdded[static_cast<std::size_t>(row)])
            return;
        hasAdded[static_cast<std::size_t>(row)] = true;
        match.addedCells.emplace_back(row, added);
    };

    for (int row = 0; row < table.rowCount(); ++row) {
        if (const std::vector<std::string>* savedCells = table.savedCells(row)) {
            if (const std::optional<std::size_t> found = unmatched.take(*savedCells))
                giveAdded(row, saved[*found].added);
        }
    }
    std::vector<const SavedResultRow*> removed;
    for (const SavedResultRow& row : table.removedSavedRows()) {
        if (const std::optional<std::size_t> found = unmatched.take(row.cells))
            removed.push_back(&saved[*found]);
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.savedCells(row))
            continue;
        std::vector<std::string> cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells.push_back(table.cell(row, column));
        if (const std::optional<std::size_t> found = unmatched.take(cells))
            giveAdded(row, saved[*found].added);
    }

    std::unordered_map<std::string, int> rowOfNumber;
    for (int row = table.rowCount() - 1; row >= 0; --row) {
        const std::string number = table.cell(row, ResultTable::kExamNumber);
        if (IsStudentNumber(number))
            rowOfNumber[number] = row;
    }
    auto replacingRow = [&](const SavedResultRow& row) -> std::optional<int> {
        const std::string& number = row.cells.size() > ResultTable::kExamNumber ? row.cells[ResultTable::kExamNumber]
                                                                                : std::string();
        const auto found = IsStudentNumber(number) ? rowOfNumber.find(number) : rowOfNumber.end();
        return found == rowOfNumber.end() ? std::nullopt : std::optional<int>(found->second);
    };
    for (std::size_t row = 0; row < saved.size(); ++row) {
        if (unmatched.matched(row))
            continue;
        if (const std::optional<int> replacing = replacingRow(saved[row])) {
            unmatched.match(row);
            ++match.replacedUnseen;
            giveAdded(*replacing, saved[row].added);
        } else {
            match.kept.push_back(saved[row]);
        }
    }
    for (const SavedResultRow* row : removed) {
        if (const std::optional<int> replacing = replacingRow(*row))
            giveAdded(*replacing, row->added);
        else
            ++match.removed;
    }
    return match;
}

std::string SavedRowMatch::note() const
{
    if (replacedUnseen == 0)
        return {};
    return "\n此前保存的" + std::to_string(replacedUnseen) + "条阅卷记录未在列表中列出，已由列表中同一考号的记录替换。";
}

} // namespace qmk
