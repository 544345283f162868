// Draws one row of a list red on yellow and every other row black on white.
#include "RowHighlightDelegate.h"

RowHighlightDelegate::RowHighlightDelegate(std::function<int()> currentRow, QObject* parent)
    : QStyledItemDelegate(parent), m_currentRow(std::move(currentRow))
{
}

void RowHighlightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool current = index.row() == m_currentRow();
    option->palette.setColor(QPalette::Text, current ? QColor(255, 0, 0) : QColor(0, 0, 0));
    option->backgroundBrush = current ? QColor(255, 255, 0) : QColor(255, 255, 255);
}
