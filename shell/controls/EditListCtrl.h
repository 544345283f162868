// List whose cells in columns marked editable open an in-place editor when clicked.
#pragma once

#include "ReportList.h"

#include <vector>

// A click selects the row; in an editable column it also opens a line editor over the cell. Enter or
// leaving the editor stores its text in the cell, Escape closes it and keeps the old text. With no
// column marked editable the control is a plain report list.
class CEditListCtrl : public ReportList
{
    Q_OBJECT

public:
    explicit CEditListCtrl(QWidget* parent = nullptr);

    void SetColumnEditable(int column, bool editable);
    bool IsColumnEditable(int column) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<bool> m_editableColumns;
};
