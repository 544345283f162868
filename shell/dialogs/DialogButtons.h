// Push buttons named by their control id, and the OK (id 1) and Cancel (id 2) row of most dialogs.
#pragma once

#include <QDialogButtonBox>
#include <QPushButton>

struct DialogButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;     // the default button
    QPushButton* cancel = nullptr;
};

// A button row with "确定" and "取消" on `dialog`; the caller connects them and places the box.
DialogButtons MakeOkCancelButtons(QWidget* dialog);

// A push button whose object name is its control id.
QPushButton* MakeIdButton(int id, const QString& text, QWidget* parent);
