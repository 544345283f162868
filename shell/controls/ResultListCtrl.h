// List of result rows that remembers the column and direction of its last sort.
#pragma once

#include "ListSort.h"
#include "ReportList.h"

#include <vector>

class CResultListCtrl : public ReportList
{
    Q_OBJECT

public:
    explicit CResultListCtrl(QWidget* parent = nullptr);

    // How each column compares (index = column; columns past the table compare equal). Once given,
    // a click on a column header sorts by that column.
    void SetSortKeys(std::vector<SortKey> keys);

    // A header click: the same column again reverses the direction, another column sorts ascending.
    void SortByColumnClick(int column);

    // A sort button: reverses the direction whatever was sorted before, so the first press after
    // construction sorts descending.
    void SortByButton(int column);

    // Reorders all rows by the column and in the direction of m_sort; rows that compare equal keep
    // their order, and selected rows stay selected.
    void SortRows();

    SortState m_sort;

private:
    SortKey keyOf(int column) const;
    void moveRows(const std::vector<int>& order);

    std::vector<SortKey> m_sortKeys;
};
