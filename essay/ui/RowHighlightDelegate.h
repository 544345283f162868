// Draws one row of a list red on yellow and every other row black on white.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class RowHighlightDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // `currentRow` is asked at every paint, so the highlight follows it after a repaint of the list.
    RowHighlightDelegate(std::function<int()> currentRow, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::function<int()> m_currentRow;
};
