// Enters one account that may log in to this copy's collaboration server.
#include "AddAccountDlg.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "StoredPassword.h"
#include "WidgetIds.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CAddAccountDlg::CAddAccountDlg(std::vector<qmk::Account> listed, QWidget* parent)
    : QDialog(parent),
      m_listed(std::move(listed)),
      m_userName(qmk::WithId(new QLineEdit(this), 1346)),
      m_password(qmk::WithId(new QLineEdit(this), 1347))
{
    setObjectName(QStringLiteral("IDD223"));
    setWindowTitle(QStringLiteral("添加协同阅卷帐号"));
    LimitGbkBytes(m_userName, static_cast<int>(qmk::kMaxUserNameBytes));
    LimitGbkBytes(m_password, static_cast<int>(qmk::kMaxPasswordBytes));
    m_password->setEchoMode(QLineEdit::Password);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户名："), m_userName);
    fields->addRow(QStringLiteral("密码："), m_password);

    const DialogButtons buttons = MakeOkCancelButtons(this);
    buttons.ok->setText(QStringLiteral("添加"));
    // Kept so that Esc and the close box still cancel.
    buttons.cancel->hide();
    connect(buttons.ok, &QPushButton::clicked, this, &CAddAccountDlg::OnOK);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons.box);
    m_userName->setFocus();
}

// An empty field keeps the dialog open without a word; a user name that cannot be listed is said why.
void CAddAccountDlg::OnOK()
{
    if (m_userName->text().isEmpty() || m_password->text().isEmpty())
        return;
    const std::string user = qmk::ToGbk(m_userName->text().toStdString());
    if (const auto problem = qmk::UserNameProblem(user, m_listed)) {
        qmk::MessageBox(this, qmk::Q(*problem));
        m_userName->setFocus();
        m_userName->selectAll();
        return;
    }
    const auto hashed = qmk::HashPassword(qmk::ToGbk(m_password->text().toStdString()));
    if (!hashed) {
        qmk::MessageBox(this, QStringLiteral("密码加密失败，帐号未添加"));
        return;
    }
    m_account = qmk::Account{user, *hashed};
    accept();
}
