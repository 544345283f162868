// List of result rows that remembers the column and direction of its last sort.
#include "ResultListCtrl.h"

#include <QHeaderView>
#include <QItemSelection>

CResultListCtrl::CResultListCtrl(QWidget* parent)
    : ReportList(parent)
{
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Header clicks sort only once SetSortKeys has given a non-empty list. Until then, clicks
        // leave m_sort unchanged.
        if (!m_sortKeys.empty())
            SortByColumnClick(column);
    });
}

void CResultListCtrl::SetSortKeys(std::vector<SortKey> keys)
{
    m_sortKeys = std::move(keys);
}

void CResultListCtrl::SortByColumnClick(int column)
{
    m_sort.clickHeader(column);
    SortRows();
}

void CResultListCtrl::SortByButton(int column)
{
    m_sort.pressButton(column);
    SortRows();
}

SortKey CResultListCtrl::keyOf(int column) const
{
    // Any column outside the key list, including -1 before the first sort, compares as None.
    if (column < 0 || column >= static_cast<int>(m_sortKeys.size()))
        return SortKey::None;
    return m_sortKeys[static_cast<std::size_t>(column)];
}

void CResultListCtrl::SortRows()
{
    const SortKey key = keyOf(m_sort.column);
    // The click or button has already updated m_sort; with a None key the rows are simply left in
    // place.
    if (key == SortKey::None)
        return;
    QStringList cells;
    for (int row = 0; row < rowCount(); ++row)
        cells << GetItemText(row, m_sort.column);
    moveRows(SortedRowOrder(cells, key, m_sort.ascending));
}

// Puts old row order[i] at row i, carrying every cell's item (and with it its data) along.
void CResultListCtrl::moveRows(const std::vector<int>& order)
{
    const int rows = rowCount();
    const int columns = columnCount();
    // Selection and current cell are recorded by old row number before any item moves, so they can
    // be remapped to the new rows.
    std::vector<bool> wasSelected(static_cast<std::size_t>(rows), false);
    for (const QModelIndex& index : selectionModel()->selectedRows())
        wasSelected[static_cast<std::size_t>(index.row())] = true;
    const int oldCurrent = currentRow();
    const int currentColumnNow = currentColumn();

    // All items are taken out first, so no item is placed on a cell still holding an item that has
    // yet to move. The slots are row-major (row * columns + column), and empty cells hold null.
    std::vector<QTableWidgetItem*> taken(static_cast<std::size_t>(rows * columns));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            taken[static_cast<std::size_t>(row * columns + column)] = takeItem(row, column);

    QItemSelection selection;
    int newCurrent = -1;
    for (int row = 0; row < rows; ++row) {
        // Example: order [2,0,1] puts old row 2 at row 0. If old row 2 was selected, row 0 is
        // selected. If the current row was old row 0, it becomes row 1.
        const int from = order[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column)
            if (QTableWidgetItem* cell = taken[static_cast<std::size_t>(from * columns + column)])
                setItem(row, column, cell);
        if (wasSelected[static_cast<std::size_t>(from)])
            selection.select(model()->index(row, 0), model()->index(row, columns - 1));
        if (from == oldCurrent)
            newCurrent = row;
    }
    if (newCurrent >= 0)
        selectionModel()->setCurrentIndex(model()->index(newCurrent, currentColumnNow), QItemSelectionModel::NoUpdate);
    // ClearAndSelect replaces any selection with the rebuilt one; if no row was selected, the
    // selection ends empty.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}
