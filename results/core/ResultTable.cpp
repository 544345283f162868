// The result rows of a grading window, kept apart from any widget.
#include "ResultTable.h"

#include "MarkScoring.h"
#include "QMKApp.h"

#include <algorithm>
#include <iterator>
#include <utility>

// The title carries the question's number on the sheet, not the slot, so slot 1 for item 7 reads
// "第7题".
std::string ResultTable::QuestionTitle(int itemNo)
{
    return "第" + std::to_string(itemNo) + "题";
}

std::vector<std::string> ResultTable::FixedTitles()
{
    return {"序号", "考号", "姓名", "班级", "得分"};
}

std::vector<std::string> ResultTable::TitlesForKey(const CQMKApp& key)
{
    std::vector<std::string> titles = FixedTitles();
    // Slot q gets column kFirstQuestion + q - 1, so a key of 3 questions gives 8 titles; the loop
    // stops at the first slot IsKeySlot rejects.
    for (int slot = 1; CQMKApp::IsKeySlot(slot) && slot <= key.m_nQuestionCount; ++slot)
        titles.push_back(QuestionTitle(key.m_nItemNo[slot]));
    return titles;
}

void ResultTable::setTitles(std::vector<std::string> titles)
{
    m_titles = std::move(titles);
    // Each row is resized with its titles: cells past the new count go, and new columns start
    // empty.
    for (Row& row : m_rows)
        row.cells.resize(m_titles.size());
}

std::string ResultTable::title(int column, const std::string& fallback) const
{
    return column >= 0 && column < columnCount() ? m_titles[column] : fallback;
}

std::string ResultTable::slotTitle(int slot, int itemNo) const
{
    // Slot 1 maps to column 5 and slot q to column 4 + q.
    return title(kFirstQuestion - 1 + slot, QuestionTitle(itemNo));
}

bool ResultTable::contains(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

std::string ResultTable::cell(int row, int column) const
{
    return contains(row, column) ? m_rows[row].cells[column] : std::string();
}

std::vector<std::string> ResultTable::answerCells(int row) const
{
    std::vector<std::string> cells;
    // The answer cells run from column 5 to the last, so entry q - 1 holds slot q.
    for (int column = kFirstQuestion; column < columnCount(); ++column)
        cells.push_back(cell(row, column));
    return cells;
}

std::vector<std::string> ResultTable::examNumbers() const
{
    std::vector<std::string> numbers;
    for (int row = 0; row < rowCount(); ++row)
        numbers.push_back(cell(row, kExamNumber));
    return numbers;
}

void ResultTable::setCell(int row, int column, std::string text)
{
    if (contains(row, column))
        m_rows[row].cells[column] = std::move(text);
}

void ResultTable::placeScore(int row, const qmk::RowScore& score)
{
    // Score cell q goes to column 5 + q; setCell drops any cell past the last column.
    setCell(row, kScore, score.total);
    for (std::size_t q = 0; q < score.cells.size(); ++q)
        setCell(row, kFirstQuestion + static_cast<int>(q), score.cells[q]);
}

int ResultTable::rowId(int row) const
{
    // Ids start at 1, so the 0 returned for a missing row never names one.
    return row >= 0 && row < rowCount() ? m_rows[row].id : 0;
}

std::optional<int> ResultTable::rowWithId(int id) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (m_rows[row].id == id)
            return row;
    }
    return std::nullopt;
}

int ResultTable::insertTopRow()
{
    // The new row has an id never given before, one empty cell per title, no added cells and no
    // saved cells, so it counts as unsaved; the rows below it shift down by one.
    m_rows.insert(m_rows.begin(), Row{m_nextRowId++, std::vector<std::string>(m_titles.size()), {}, std::nullopt});
    return 0;
}

void ResultTable::insertTopRows(std::vector<std::vector<std::string>> rows)
{
    std::vector<Row> placed;
    placed.reserve(rows.size() + m_rows.size());
    // Ids as one insertion after the other gives them: the first row the lowest, the last topmost.
    const int firstId = m_nextRowId;
    m_nextRowId += static_cast<int>(rows.size());
    for (std::size_t i = rows.size(); i-- > 0;) {
        rows[i].resize(m_titles.size());
        placed.push_back(Row{firstId + static_cast<int>(i), std::move(rows[i]), {}, std::nullopt});
    }
    std::move(m_rows.begin(), m_rows.end(), std::back_inserter(placed));
    m_rows = std::move(placed);
}

void ResultTable::appendSavedRows(std::vector<SavedResultRow> rows)
{
    for (SavedResultRow& saved : rows) {
        saved.cells.resize(m_titles.size());
        // The cells are copied before saved.cells is moved, so the shown cells and the saved cells
        // start out equal and later edits change only the shown ones.
        std::vector<std::string> cells = saved.cells;
        m_rows.push_back(Row{m_nextRowId++, std::move(cells), std::move(saved.added), std::move(saved.cells)});
    }
}

void ResultTable::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& removed = m_rows[row];
    // Only a row with saved cells is recorded, with its added cells, for the next save; an unsaved
    // row leaves no trace.
    if (removed.savedCells)
        m_removedSaved.push_back({std::move(*removed.savedCells), std::move(removed.added)});
    m_rows.erase(m_rows.begin() + row);
}

void ResultTable::removeAllRows()
{
    // Removing from the bottom erases at the end, and each row still goes through removeRow, so
    // its saved cells are recorded.
    while (!m_rows.empty())
        removeRow(rowCount() - 1);
}

void ResultTable::renumber()
{
    for (int i = 0; i < rowCount(); ++i)
        setCell(i, kSequence, std::to_string(rowCount() - i));
}

void ResultTable::clearRows()
{
    // Unlike removeAllRows, this records nothing in m_removedSaved, and m_nextRowId keeps
    // counting.
    m_rows.clear();
}

const std::vector<std::string>* ResultTable::savedCells(int row) const
{
    // Returns null for a row out of range and for one that was never saved.
    if (row < 0 || row >= rowCount() || !m_rows[row].savedCells)
        return nullptr;
    return &*m_rows[row].savedCells;
}

int ResultTable::savedRowCount() const
{
    return static_cast<int>(std::ranges::count_if(m_rows, [](const Row& row) { return row.savedCells.has_value(); }));
}

void ResultTable::markSaved()
{
    // Every row's current cells become its saved state, and the removed list empties because the
    // save has written it.
    for (Row& row : m_rows)
        row.savedCells = row.cells;
    m_removedSaved.clear();
}

const std::vector<std::string>& ResultTable::addedCells(int row) const
{
    // The static empty vector gives an out-of-range row a reference that is still valid.
    static const std::vector<std::string> none;
    return row >= 0 && row < rowCount() ? m_rows[row].added : none;
}

void ResultTable::setAddedCells(int row, std::vector<std::string> cells)
{
    if (row >= 0 && row < rowCount())
        m_rows[row].added = std::move(cells);
}

void ResultTable::reorderRows(const std::vector<int>& order)
{
    // An order of the wrong size is ignored; an index out of range makes at() throw. With {2,0,1},
    // old row 2 becomes the first row.
    if (order.size() != m_rows.size())
        return;
    std::vector<Row> reordered;
    reordered.reserve(order.size());
    for (const int row : order)
        reordered.push_back(std::move(m_rows.at(row)));
    m_rows = std::move(reordered);
}
