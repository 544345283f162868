// IDD 215 "导入主观题设置模板": the template file to set the essay questions up from.
#include "ImportTemplateDlg.h"

#include "DialogButtons.h"
#include "FileDialogs.h"
#include "MessageBox.h"
#include "WidgetIds.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The path edit is created as a child of the dialog in the initializer, before the body puts it
// into the group's row.
CImportTemplateDlg::CImportTemplateDlg(QWidget* parent)
    : QDialog(parent), m_edtPath(qmk::WithId(new QLineEdit(this), 1321))
{
    setObjectName(QStringLiteral("IDD215"));
    setWindowTitle(QStringLiteral("导入主观题设置模板"));

    auto* group = new QGroupBox(QStringLiteral("指定模板文件"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("模板位置："), group));
    row->addWidget(m_edtPath, 1);
    QPushButton* browse = MakeIdButton(1320, QStringLiteral("浏览"), group);
    // With auto-default off, Browse does not take the default role when it has the focus, so Enter
    // keeps going to the dialog's default button instead of opening the file chooser.
    browse->setAutoDefault(false);
    row->addWidget(browse);

    // A flat button that reads like a link; the constructor connects no handler to it.
    QPushButton* about = MakeIdButton(1002, QStringLiteral("什么是主观题模板？有什么作用？"), this);
    about->setFlat(true);
    about->setAutoDefault(false);

    const DialogButtons buttons = MakeOkCancelButtons(this);
    buttons.cancel->hide(); // Esc and the close box still cancel
    connect(browse, &QPushButton::clicked, this, &CImportTemplateDlg::OnBrowse);
    connect(buttons.ok, &QPushButton::clicked, this, &CImportTemplateDlg::OnOK);
    // The hidden Cancel button still rejects if clicked; Esc and the close box reach QDialog's
    // reject on their own.
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(about);
    layout->addWidget(buttons.box);
}

void CImportTemplateDlg::OnBrowse()
{
    // An empty result means the chooser was cancelled; the text already in the edit is then kept.
    const QString chosen = qmk::ChooseOpenFile(this, QStringLiteral("打开"), QString(), QStringLiteral("TPL文件(*.tpl)"));
    if (!chosen.isEmpty())
        m_edtPath->setText(chosen);
}

void CImportTemplateDlg::OnOK()
{
    // The text is stored before it is checked, as UTF-8. A whitespace-only path passes, and
    // whether the file exists is not checked here.
    m_strTemplatePath = m_edtPath->text().toStdString();
    if (m_strTemplatePath.empty()) {
        // On an empty path the dialog shows the message and stays open; the stored path is then
        // empty.
        qmk::MessageBox(this, QStringLiteral("请指定模板文件"));
        return;
    }
    accept();
}
