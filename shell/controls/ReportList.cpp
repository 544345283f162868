// Report-style list shared by the program's list controls.
#include "ReportList.h"

#include <QHeaderView>

ReportList::ReportList(QWidget* parent)
    : QTableWidget(parent)
{
    // Clicks select whole rows; Ctrl and Shift extend the selection; the user cannot edit cells.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
}

QString ReportList::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    // item() is null for a cell that was never set, which reads as an empty text here.
    return cell ? cell->text() : QString();
}

void ReportList::SetItemText(int row, int column, const QString& text)
{
    // Reusing an existing item keeps its other data. Otherwise a new item is created, and the
    // table takes ownership of it.
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}
