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

// The cells of a teacher's columns that a row standing for these saved lines carries: those of the first
// line that holds any, else the first line's; none without lines.
std::vector<std::string> AddedCellsOf(const std::vector<SavedResultRow>& lines);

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

    // Every row carries where it came from, given once as it enters the list: the saved lines of the
    // grade's result.csv it stands for, which the next save replaces with it, and whether it is a sheet of
    // this run. Corrections change its cells, never its origin.
    //
    // A row of empty cells at the top for a sheet graded here, standing for the saved lines of the rows
    // its sheet replaced (removeReplacedRow); returns its index, 0.
    int insertTopRow(std::vector<SavedResultRow> replacedLines = {});
    // The rows of a backup on top, cut or padded to the columns, the last of them topmost: the same as
    // inserting each at the top in turn, in one pass. They are sheets of the interrupted run and stand for
    // no saved line until setSavedLine says which they equal.
    void insertTopRows(std::vector<std::vector<std::string>> rows);
    // The row restored from a backup is the saved line listed again: it stands for it and is no sheet of
    // this run.
    void setSavedLine(int row, SavedResultRow line);
    // Rows of the grade's saved results below those listed, cut or padded to the columns, in the order
    // given; each stands for the line it was listed from.
    void appendSavedRows(std::vector<SavedResultRow> rows);
    // The teacher removes the row; the saved lines it stood for go from result.csv at the next save.
    void removeRow(int row);
    // The teacher empties the list: removeRow for every row.
    void removeAllRows();
    // The row goes for a sheet of its student graded again; returns the saved lines it stood for, which
    // the sheet's row takes on.
    std::vector<SavedResultRow> removeReplacedRow(int row);
    // The list starts afresh, as a resume from a backup does: the saved lines its rows stood for are not
    // removed, and come back at the next save unless a row stands for them.
    void clearRows();
    // Column 0 of row i becomes rowCount - i, so the rows read n, n-1, ..., 1 from the top.
    void renumber();
    // Row `order[k]` becomes row k; `order` is a permutation of the row indexes.
    void reorderRows(const std::vector<int>& order);

    // The saved lines the row stands for, as result.csv held them: none for a sheet not saved yet, more
    // than one for a sheet that replaced several rows of its student.
    const std::vector<SavedResultRow>& savedLines(int row) const;
    // The rows listed that stand for a saved line.
    int savedRowCount() const;
    // The rows of this run: sheets graded in this window, and those of an interrupted run restored from
    // its backup that no saved line holds. Rows listed from result.csv are not, before or after a save.
    int runRowCount() const;
    // The saved lines of the rows the teacher removed since the last save.
    const std::vector<SavedResultRow>& removedSavedRows() const { return m_removedSaved; }
    // Every row listed stands for the line it was saved as, and nothing is removed: after a save.
    void markSaved();

    // The columns a teacher added to result.csv after the questions: not shown, kept by every save.
    const std::vector<std::string>& addedTitles() const { return m_addedTitles; }
    void setAddedTitles(std::vector<std::string> titles) { m_addedTitles = std::move(titles); }
    // The row's cells in those columns: those of the saved lines it stands for (AddedCellsOf), as listed
    // or as the last save found them; empty for a row that stands for none.
    const std::vector<std::string>& addedCells(int row) const;
    void setAddedCells(int row, std::vector<std::string> cells);

private:
    struct Row {
        int id = 0;
        std::vector<std::string> cells;
        std::vector<std::string> added;
        std::vector<SavedResultRow> savedLines;
        bool ofThisRun = false;
    };

    bool contains(int row, int column) const;

    std::vector<std::string> m_titles;
    std::vector<std::string> m_addedTitles;
    std::vector<Row> m_rows;
    std::vector<SavedResultRow> m_removedSaved;
    int m_nextRowId = 1;
};
