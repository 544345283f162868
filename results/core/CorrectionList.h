// The result rows the correction window lists and writes back: a grade's result.csv, filtered or whole.
#pragma once

#include <string>
#include <vector>

namespace qmk {

struct ResultFileContent;
struct RowScore;

// Every title field of result.csv is a column, the empty one after the last comma included, and so are
// the columns a teacher added after the questions. Cells keep the file's bytes, so a save gives back every
// byte that was not corrected, bytes that are not valid GBK included; texts come and go as UTF-8.
class CorrectionList {
public:
    enum Column { kExamNumber = 0, kName = 1, kClass = 2, kTotal = 3, kFirstQuestion = 4 };

    CorrectionList() = default;
    // With `onlyMissed`, a row is listed only when one of its cells (as far as there are columns) is
    // "【漏选】"; every other row is kept aside as read, in file order.
    CorrectionList(const ResultFileContent& file, bool onlyMissed);

    int columnCount() const { return static_cast<int>(m_titles.size()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int hiddenRowCount() const { return static_cast<int>(m_hiddenRows.size()); }
    std::string title(int column) const;
    // The cell's text, or an empty text outside the list.
    std::string cell(int row, int column) const;
    // The row's answer cells, question q at q - 1.
    std::vector<std::string> answerCells(int row) const;

    // The total and the answer cells of a row scored again, each cell in its question's column; columns
    // 0 to 2 and a teacher's columns stay as they are.
    void placeScore(int row, const RowScore& score);

    // The title's question columns after the total (ResultFileContent::questionColumnCount).
    int questionColumnCount() const { return m_questionColumns; }
    // result.csv as a save writes it: "考号,姓名,班级,总分," and the titles of the columns after them,
    // every listed row's cells, each followed by a comma, then the rows kept aside unchanged; every line
    // ends in CR LF. Every column is written but an empty-titled last one, which the commas give back.
    std::string fileBytes() const;

private:
    std::vector<std::string> m_titles;              // GBK
    std::vector<std::vector<std::string>> m_rows;   // GBK, one cell per column
    std::vector<std::string> m_hiddenRows;          // the lines kept aside, as read
    int m_questionColumns = 0;
};

} // namespace qmk
