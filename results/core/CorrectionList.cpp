// The result rows the correction window lists and writes back: a grade's result.csv, filtered or whole.
#include "CorrectionList.h"

#include "AnswerScoring.h"
#include "Gbk.h"
#include "MarkScoring.h"
#include "ResultFile.h"
#include "TextRecords.h"

#include <algorithm>

namespace qmk {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The caller passes the GBK form of the unanswered mark, since the cells hold the file's GBK
// bytes.
bool HasUnansweredCell(const std::vector<std::string>& cells, const std::string& unanswered)
{
    return std::find(cells.begin(), cells.end(), unanswered) != cells.end();
}

} // namespace

CorrectionList::CorrectionList(const ResultFileContent& file, bool onlyMissed)
    : m_titles(file.title.storedFields()), m_questionColumns(file.questionColumnCount())
{
    if (file.empty())
        m_titles.clear();  // an empty file gives no columns
    const std::string unanswered = ToGbk(kUnansweredCell);
    for (const ResultFileLine& line : file.rows) {
        std::vector<std::string> cells = line.storedFields(m_titles.size());
        // The resize pads short rows with empty cells and cuts long ones, so each row holds
        // exactly one cell per column and the indexing below stays in range.
        cells.resize(m_titles.size());
        if (onlyMissed && !HasUnansweredCell(cells, unanswered))
            m_hiddenRows.push_back(line.storedLine());
        else
            m_rows.push_back(std::move(cells));
    }
}

std::string CorrectionList::title(int column) const
{
    return column >= 0 && column < columnCount() ? FromGbk(m_titles[column]) : std::string();
}

std::string CorrectionList::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return FromGbk(m_rows[row][column]);
}

std::vector<std::string> CorrectionList::answerCells(int row) const
{
    std::vector<std::string> cells;
    for (int question = 0; question < m_questionColumns; ++question)
        cells.push_back(cell(row, kFirstQuestion + question));
    return cells;
}

void CorrectionList::placeScore(int row, const RowScore& score)
{
    if (row < 0 || row >= rowCount())
        return;
    std::vector<std::string>& cells = m_rows[row];
    // A file with fewer than four columns has no total column, so the total is dropped rather than
    // written out of range.
    if (kTotal < columnCount())
        cells[kTotal] = ToGbk(score.total);
    // Only as many cells as both sides have are written: 30 scored cells over 25 question columns
    // writes 25.
    const std::size_t questions = std::min(score.cells.size(), static_cast<std::size_t>(m_questionColumns));
    for (std::size_t q = 0; q < questions; ++q)
        cells[kFirstQuestion + q] = ToGbk(score.cells[q]);
}

std::string CorrectionList::fileBytes() const
{
    const int trailingEmpty = !m_titles.empty() && m_titles.back().empty() ? 1 : 0;
    // With 4 fixed, 20 question and one empty-titled last column, 25 columns give lastColumn 24;
    // the comma after column 23 gives the empty field back. The lower bound of kFirstQuestion
    // keeps the four fixed fields in every line.
    const int lastColumn = std::max<int>(kFirstQuestion, columnCount() - trailingEmpty);
    // The first four titles are always written as this fixed text, not as the file's own.
    std::string bytes = ToGbk("考号,姓名,班级,总分,");
    for (int column = kFirstQuestion; column < lastColumn; ++column)
        bytes += RecordField(m_titles[column], ',') + ",";
    bytes += kLineEnd;
    for (const std::vector<std::string>& cells : m_rows) {
        for (int column = 0; column < lastColumn; ++column)
            bytes += (column < columnCount() ? RecordField(cells[column], ',') : std::string()) + ",";
        bytes += kLineEnd;
    }
    for (const std::string& line : m_hiddenRows)
        bytes += line + std::string(kLineEnd);
    return bytes;
}

} // namespace qmk
