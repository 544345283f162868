// Report-style list shared by the program's list controls: whole rows selected, no grid, no row numbers.
#pragma once

#include <QTableWidget>

class ReportList : public QTableWidget
{
    Q_OBJECT

public:
    explicit ReportList(QWidget* parent = nullptr);

    // The text of a cell; an empty text for a cell that was never set.
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
};
