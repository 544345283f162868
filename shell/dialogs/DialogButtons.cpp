// Push buttons named by their control id, and the OK (id 1) and Cancel (id 2) row of most dialogs.
#include "DialogButtons.h"

#include "WidgetIds.h"

DialogButtons MakeOkCancelButtons(QWidget* dialog)
{
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(dialog);
    buttons.ok = buttons.box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    qmk::WithId(buttons.ok, 1);
    buttons.ok->setDefault(true);
    buttons.cancel = buttons.box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    qmk::WithId(buttons.cancel, 2);
    return buttons;
}

QPushButton* MakeIdButton(int id, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    qmk::WithId(button, id);
    return button;
}
