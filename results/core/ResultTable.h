// The graded rows of a grading window: string cells under column titles, the newest row at the top.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CQMKApp;
namespace qmk {
struct RowScore;
}

// A row of the grade's result.csv as a grading window lists it: 序号 empty, then the saved cells under the
// window's columns, and the cells of the columns a teacher added after the questions.
struct SavedResultRow {
    std::vector<std::string> cells;
    std::vector<std::string> added;

    bool operator==(const SavedResultRow&) const = default;
};

// The grading windows show this table, the grading step fills it, and saving, the backup and the
// score reports read it. Cells outside the table read as empty and writes to them are ignored, so a
// reader never depends on the table having every column of the answer key.
class ResultTable {
public:
    enum Column { kSequence = 0, kExamNumber = 1, kName = 2, kClass = 3, kScore = 4, kFirstQuestion = 5 };

    // "第%d题" with the question's number on the sheet.
    static std::string QuestionTitle(int itemNo);
    // "序号", "考号", "姓名", "班级", "得分".
    static std::vector<std::string> FixedTitles();
    // The fixed titles and one question column per key slot 1..m_nQuestionCount.
    static std::vector<std::string> TitlesForKey(const CQMKApp& key);

    // Replaces the columns; every row is cut or padded to the new count.
    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& titles() const { return m_titles; }
    int columnCount() const { return static_cast<int>(m_titles.size()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The column title, or `fallback` for a column the table does not have.
    std::string title(int column, const std::string& fallback = {}) const;
    // The title of key slot `slot`'s column, or QuestionTitle(itemNo) when the table lacks it.
    std::string slotTitle(int slot, int itemNo) const;
    std::string cell(int row, int column) const;
    // The row's cells in the question columns, key slot q at q - 1.
    std::vector<std::string> answerCells(int row) const;
    // The exam numbers of every row, top down.
    std::vector<std::string> examNumbers() const;
    void setCell(int row, int column, std::string text);
    // The total in the score column and the answer cells in the question columns.
    void placeScore(int row, const qmk::RowScore& score);

    // Every row keeps the identity it was inserted with wherever sorts and later rows move it, so a
    // window can come back to a row it showed. Identities are never reused within a table.
    int rowId(int row) const;
    // The row that has the identity now, or nothing when it was removed.
    std::optional<int> rowWithId(int id) const;

    // A row of empty cells at the top; returns its index, 0.
    int insertTopRow();
    // The rows on top, cut or padded to the columns, the last of them topmost: the same as inserting
    // each at the top in turn, in one pass.
    void insertTopRows(std::vector<std::vector<std::string>> rows);
    // Rows of the grade's saved results below those listed, cut or padded to the columns, in the order
    // given; each remembers what it was saved as.
    void appendSavedRows(std::vector<SavedResultRow> rows);
    // The teacher removes the row; a row of the saved results goes from them at the next save.
    void removeRow(int row);
    // The teacher empties the list: removeRow for every row.
    void removeAllRows();
    // The list starts afresh, as a resume from a backup does: rows of the saved results are not removed
    // from them, and come back at the next save unless a row stands for them.
    void clearRows();
    // Column 0 of row i becomes rowCount - i, so the rows read n, n-1, ..., 1 from the top.
    void renumber();
    // Row `order[k]` becomes row k; `order` is a permutation of the row indexes.
    void reorderRows(const std::vector<int>& order);

    // The cells the row was saved with, or nothing for a row that is in no saved result.csv yet.
    const std::vector<std::string>* savedCells(int row) const;
    // The rows listed that the saved results hold, as they were saved.
    int savedRowCount() const;
    // The rows of the saved results the teacher removed since the last save, as they were saved.
    const std::vector<SavedResultRow>& removedSavedRows() const { return m_removedSaved; }
    // Every row listed is saved as it stands now, and nothing is removed: after a save.
    void markSaved();

    // The columns a teacher added to result.csv after the questions: not shown, kept by every save.
    const std::vector<std::string>& addedTitles() const { return m_addedTitles; }
    void setAddedTitles(std::vector<std::string> titles) { m_addedTitles = std::move(titles); }
    // The row's cells in those columns; empty for a row graded here until a save gives it its student's.
    const std::vector<std::string>& addedCells(int row) const;
    void setAddedCells(int row, std::vector<std::string> cells);

private:
    struct Row {
        int id = 0;
        std::vector<std::string> cells;
        std::vector<std::string> added;
        std::optional<std::vector<std::string>> savedCells;
    };

    bool contains(int row, int column) const;

    std::vector<std::string> m_titles;
    std::vector<std::string> m_addedTitles;
    std::vector<Row> m_rows;
    std::vector<SavedResultRow> m_removedSaved;
    int m_nextRowId = 1;
};
