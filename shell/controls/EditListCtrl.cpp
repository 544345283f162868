// List whose cells in columns marked editable open an in-place editor when clicked.
#include "EditListCtrl.h"

#include <QMouseEvent>

CEditListCtrl::CEditListCtrl(QWidget* parent)
    : ReportList(parent)
{
}

void CEditListCtrl::SetColumnEditable(int column, bool editable)
{
    // A negative column is ignored.
    if (column < 0)
        return;
    // The flags grow to reach the column, and the columns in between read false. Marking an
    // unknown column false still grows the list.
    if (column >= static_cast<int>(m_editableColumns.size()))
        m_editableColumns.resize(static_cast<std::size_t>(column) + 1, false);
    m_editableColumns[static_cast<std::size_t>(column)] = editable;
}

bool CEditListCtrl::IsColumnEditable(int column) const
{
    return column >= 0 && column < static_cast<int>(m_editableColumns.size())
        && m_editableColumns[static_cast<std::size_t>(column)];
}

void CEditListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base handles the press first, so the row is selected before any editor opens.
    ReportList::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A click outside every cell gives an invalid index and opens nothing.
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (cell.isValid() && IsColumnEditable(cell.column()))
        edit(cell);
}
