// Enters one account that may log in to this copy's collaboration server.
#pragma once

#include "AccountFile.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;

class CAddAccountDlg : public QDialog {
    Q_OBJECT
public:
    // `listed` are the accounts already in the list, whose user names cannot be added again.
    explicit CAddAccountDlg(std::vector<qmk::Account> listed, QWidget* parent = nullptr);

    // The account entered, its password already hashed; set once the dialog ended with OK.
    const std::optional<qmk::Account>& account() const { return m_account; }

private:
    void OnOK();

    std::vector<qmk::Account> m_listed;
    std::optional<qmk::Account> m_account;
    QLineEdit* m_userName;
    QLineEdit* m_password;
};
