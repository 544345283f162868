// The rows the report window lists: result.csv's columns, the lines a view selected, in the last sort's order.
#include "ResultListing.h"

namespace qmk {
namespace {

// Exam numbers compare as integers, classes by their own key and totals as reals; any other column
// gets None, which makes sortRows leave the rows as they are.
SortKey SortKeyOf(int column)
{
    switch (column) {
    case ResultFileLine::kExamNumber: return SortKey::Integer;
    case ResultFileLine::kClass: return SortKey::Class;
    case ResultFileLine::kTotal: return SortKey::Real;
    default: return SortKey::None;
    }
}

} // namespace

void ResultListing::show(const ResultFileContent& file)
{
    m_columns = file.title.fields;
    m_rows.clear();
    for (const ResultFileLine& line : file.rows)
        append(line);
}

std::string ResultListing::showView(ResultView view, const ReportFilters& filters, const ResultFileContent& file)
{
    // The columns stay as they are and only the rows are replaced; each selected index picks a
    // line of file.rows, in the order the selection gives.
    m_rows.clear();
    const ViewSelection selection = SelectLines(view, filters, file.rows);
    for (const std::size_t line : selection.lines)
        append(file.rows[line]);
    return selection.prompt;
}

void ResultListing::clear()
{
    m_columns.clear();
    m_rows.clear();
}

void ResultListing::clearRows()
{
    m_rows.clear();
}

void ResultListing::append(const ResultFileLine& line)
{
    // The new row gets exactly one cell per listed column, so every row stays as wide as
    // m_columns.
    std::vector<std::string>& row = m_rows.emplace_back();
    for (int column = 0; column < static_cast<int>(m_columns.size()); ++column)
        row.push_back(line.field(column));
}

void ResultListing::sortByHeader(int column)
{
    m_sort.clickHeader(column);
    sortRows();
}

void ResultListing::sortByButton(int column)
{
    m_sort.pressButton(column);
    sortRows();
}

void ResultListing::sortRows()
{
    const SortKey key = SortKeyOf(m_sort.column);
    // A column with no sort key, or one past the listed columns, leaves the order untouched.
    if (key == SortKey::None || m_sort.column >= static_cast<int>(m_columns.size()))
        return;
    // Only the sorted column's cells go to SortedRowOrder; each value it yields names the old row
    // to move next, so {1,2,0} puts old row 1 first and old row 0 last.
    std::vector<std::string> cells;
    for (const std::vector<std::string>& row : m_rows)
        cells.push_back(row[static_cast<std::size_t>(m_sort.column)]);
    std::vector<std::vector<std::string>> sorted;
    for (const int from : SortedRowOrder(cells, key, m_sort.ascending))
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(from)]));
    m_rows = std::move(sorted);
}

} // namespace qmk
