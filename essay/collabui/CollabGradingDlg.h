// The collaboration window: accounts, starting and stopping this copy's server, joining another's.
#pragma once

#include "AccountFile.h"

#include <QDialog>

#include <optional>
#include <vector>

class IpAddressEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ReportList;

namespace qmk {
class CollabSession;
}

// Works on the essay grading window's session, which keeps the sockets, the account table and the
// logins: closing this window stops nothing.
class CCollabGradingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCollabGradingDlg(qmk::CollabSession& session, QWidget* parent = nullptr);

protected:
    // Enter closes the window until a button has been made the default one.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* buildServerBox();
    QGroupBox* buildAccountBox();
    QGroupBox* buildClientBox();
    void connectHandlers();

    void OnInitDialog();
    void OnRclickAccountList(const QPoint& position);
    void OnAddAccount();
    void OnDeleteAccount();
    void OnDeleteAllAccounts();
    void OnSaveAccounts();
    void OnStartServer();
    void OnJoinServer();
    void OnStopCollab();
    void OnOK();

    void AddLog(const QString& text);
    // A port field's number, or nothing (said in the log) when it is not one of 1 to 65535.
    std::optional<quint16> TakePort(QLineEdit* field);
    void ShowAccounts();
    void ShowLoggedIn();

    qmk::CollabSession& m_session;
    std::vector<qmk::Account> m_accounts; // the rows of the account list, from the top
    int m_nSelectedRow = -1;              // row of the last right click; -1 for none

    IpAddressEdit* m_localAddress;
    QLineEdit* m_serverPort;
    QPushButton* m_start;
    QPushButton* m_stop;
    ReportList* m_accountList;
    QListWidget* m_loggedIn;
    IpAddressEdit* m_serverAddress;
    QLineEdit* m_clientPort;
    QLineEdit* m_userName;
    QLineEdit* m_password;
    QPushButton* m_join;
    QPlainTextEdit* m_log;
    QPushButton* m_close;
};
