// Push buttons named by their control id, and the OK (id 1) and Cancel (id 2) row of most dialogs.
#include "DialogButtons.h"

DialogButtons MakeOkCancelButtons(QWidget* dialog)
{
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(dialog);
    buttons.ok = buttons.box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons.ok->setObjectName(QStringLiteral("1"));
    buttons.ok->setDefault(true);
    buttons.cancel = buttons.box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    buttons.cancel->setObjectName(QStringLiteral("2"));
    return buttons;
}

QPushButton* MakeIdButton(int id, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    return button;
}
