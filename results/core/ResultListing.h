// The rows the report window lists: result.csv's columns, the lines a view selected, in the last sort's order.
#pragma once

#include "ListSort.h"
#include "ResultFile.h"
#include "ResultView.h"

#include <string>
#include <vector>

namespace qmk {

// Every row has one cell per column: field k of its line in column k, empty where the line is
// shorter, and fields past the last column dropped.
class ResultListing {
public:
    // The columns of the file's title line, the empty one after its last comma included, and every row.
    void show(const ResultFileContent& file);
    // The lines that pass the view, under the columns already listed (a file of another grade keeps
    // them too). Returns the view's prompt, empty when it has none.
    std::string showView(ResultView view, const ReportFilters& filters, const ResultFileContent& file);
    void clear();
    void clearRows();

    // Sorting by a header click or a sort button (SortState); exam number and class compare as integers,
    // the total as a real number, and any other column keeps the order.
    void sortByHeader(int column);
    void sortByButton(int column);

    const std::vector<std::string>& columns() const { return m_columns; }
    const std::vector<std::vector<std::string>>& rows() const { return m_rows; }
    const SortState& sortState() const { return m_sort; }

private:
    void append(const ResultFileLine& line);
    void sortRows();

    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_rows;
    SortState m_sort;
};

} // namespace qmk
