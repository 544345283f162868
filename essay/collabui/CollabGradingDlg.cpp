// The collaboration window: accounts, starting and stopping this copy's server, joining another's.
#include "CollabGradingDlg.h"

#include "AccountFile.h"
#include "AddAccountDlg.h"
#include "CNumbers.h"
#include "CollabSession.h"
#include "DataExchange.h"
#include "DialogButtons.h"
#include "FileFailure.h"
#include "Gbk.h"
#include "IpAddressEdit.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "ReportList.h"
#include "Settings.h"
#include "StoredPassword.h"
#include "WidgetIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One more than the five digits of 65535, so a longer number can still be typed; TakePort then
// refuses it in the log instead of the field cutting it off.
constexpr int kPortChars = 6;
constexpr int kAccountColumnWidth = 100;
// Both port fields start with this value each time the window opens.
const QString kDefaultPort = QStringLiteral("60000");
// Each row's password column shows this same mask, whatever hash or plain text the account holds,
// so the column never reveals a password's length.
const QString kPasswordMask = QStringLiteral("******");

// One entry of the account list's right-click menu. OnRclickAccountList shows the text, tags the
// action with the id, and later finds the chosen action again by that id to call the handler.
struct AccountCommand {
    int id;
    const char* text;
    void (CCollabGradingDlg::*handler)();
};

// This computer's address: the first IPv4 address that is not a loopback one. A look-up of the host's
// own name often gives 127.0.1.1 here, which no other computer can reach.
QHostAddress LocalAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address;
    }
    // Used when no interface has such an address, for example when only the loopback interface is
    // up.
    return QHostAddress(QHostAddress::LocalHost);
}

// The server address the join fields start with. It is read from the settings file, with
// kDefaultCollabServerAddress as the fallback.
QHostAddress DefaultServerAddress()
{
    using namespace qmk::settings;
    const QHostAddress configured(QString::fromStdString(qmk::SettingsFile().readString(
        CollabServerAddress.section, CollabServerAddress.key, kDefaultCollabServerAddress, kAddressBufferBytes)));
    // A setting that does not parse as IPv4 gives a null or IPv6 QHostAddress and is replaced by
    // the built-in default. Examples are an empty value, a host name or an IPv6 address.
    return configured.protocol() == QAbstractSocket::IPv4Protocol
        ? configured
        : QHostAddress(QString::fromUtf8(kDefaultCollabServerAddress.data(), kDefaultCollabServerAddress.size()));
}

// The validator allows only digits, and also allows an empty field. Whether the number lies in 1
// to 65535 is checked only when TakePort reads the field.
QLineEdit* PortField(int id, QWidget* parent)
{
    auto* field = qmk::WithId(new QLineEdit(parent), id);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setMaxLength(kPortChars);
    field->setAlignment(Qt::AlignCenter);
    return field;
}

QLineEdit* TextField(int id, std::size_t maxGbkBytes, bool password, QWidget* parent)
{
    auto* field = qmk::WithId(new QLineEdit(parent), id);
    LimitGbkBytes(field, static_cast<int>(maxGbkBytes));
    if (password)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

// Each labelled pair takes two grid columns. For example, column 2 puts the label at 2 and the
// field at 3, which is why the callers place pairs at columns 0 and 2.
void AddLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* field)
{
    grid->addWidget(new QLabel(label), row, column);
    grid->addWidget(field, row, column + 1);
}

} // namespace

// The steps run in order. The build functions create the widgets that connectHandlers and
// OnInitDialog dereference, and the auto-default loop must run after every button exists.
CCollabGradingDlg::CCollabGradingDlg(qmk::CollabSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("IDD219"));
    setWindowTitle(QStringLiteral("协同阅卷"));
    m_close = MakeIdButton(1296, QStringLiteral("关闭"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildServerBox());
    layout->addWidget(buildClientBox());
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(m_close);
    layout->addLayout(closeRow);
    // No button is the default until the password field has had the focus: a dialog would otherwise
    // make its first button the default when shown.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    connectHandlers();
    OnInitDialog();
}

QGroupBox* CCollabGradingDlg::buildServerBox()
{
    auto* box = new QGroupBox(QStringLiteral("邀请协同阅卷"), this);
    // The field only shows this computer's address, which OnInitDialog fills in. The server itself
    // listens on every local address.
    m_localAddress = qmk::WithId(new IpAddressEdit(box), 1340);
    m_localAddress->setEnabled(false);
    m_serverPort = PortField(1343, box);
    // What the check was to compare with was never settled: the field is shown and read by nothing.
    QLineEdit* passwordCheck = TextField(1344, qmk::kMaxPasswordBytes, true, box);
    m_start = MakeIdButton(1341, QStringLiteral("邀请协同阅卷"), box);
    m_stop = MakeIdButton(1352, QStringLiteral("关闭协同阅卷"), box);

    auto* grid = new QGridLayout;
    AddLabelled(grid, 0, 0, QStringLiteral("本机IP地址："), m_localAddress);
    AddLabelled(grid, 0, 2, QStringLiteral("服务端口号："), m_serverPort);
    AddLabelled(grid, 1, 0, QStringLiteral("密码验证："), passwordCheck);
    // The start and stop buttons sit to the right of the password check's label and field, which
    // take columns 0 and 1.
    grid->addWidget(m_start, 1, 2);
    grid->addWidget(m_stop, 1, 3);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    // The account list sits inside the server box, because these accounts are the ones this copy's
    // server lets log in.
    layout->addWidget(buildAccountBox());
    return box;
}

QGroupBox* CCollabGradingDlg::buildAccountBox()
{
    auto* box = new QGroupBox(QStringLiteral("允许登录账号列表"), this);
    m_accountList = qmk::WithId(new ReportList(box), 1345);
    m_accountList->setShowGrid(true);
    // Only one row can be selected at a time. The delete command uses the row under the right
    // click, not the selection.
    m_accountList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_accountList->setColumnCount(2);
    m_accountList->setHorizontalHeaderLabels({QStringLiteral("用户名"), QStringLiteral("密码")});
    m_accountList->horizontalHeader()->setDefaultSectionSize(kAccountColumnWidth);
    // With this policy a right click emits customContextMenuRequested, which connectHandlers
    // routes to OnRclickAccountList.
    m_accountList->setContextMenuPolicy(Qt::CustomContextMenu);
    // This list is refilled by ShowLoggedIn from the session's logged-in accounts.
    m_loggedIn = qmk::WithId(new QListWidget(box), 1351);

    auto* layout = new QHBoxLayout(box);
    // Both lists have stretch 1, so they share the box's width equally.
    layout->addWidget(m_accountList, 1);
    layout->addWidget(m_loggedIn, 1);
    return box;
}

QGroupBox* CCollabGradingDlg::buildClientBox()
{
    auto* box = new QGroupBox(QStringLiteral("参与协同阅卷"), this);
    m_serverAddress = qmk::WithId(new IpAddressEdit(box), 1348);
    m_clientPort = PortField(1349, box);
    m_userName = TextField(1346, qmk::kMaxUserNameBytes, false, box);
    m_password = TextField(1347, qmk::kMaxPasswordBytes, true, box);
    m_join = MakeIdButton(1342, QStringLiteral("参与协同阅卷"), box);
    m_log = qmk::WithId(new QPlainTextEdit(box), 1350);
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(static_cast<int>(qmk::kMaxLogLines)); // as many as the session keeps

    auto* grid = new QGridLayout;
    AddLabelled(grid, 0, 0, QStringLiteral("服务器IP地址："), m_serverAddress);
    AddLabelled(grid, 0, 2, QStringLiteral("服务器端口号："), m_clientPort);
    AddLabelled(grid, 1, 0, QStringLiteral("用户名："), m_userName);
    AddLabelled(grid, 1, 2, QStringLiteral("密码："), m_password);
    // The join button sits at column 4, after the password pair at columns 2 and 3.
    grid->addWidget(m_join, 1, 4);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(grid);
    layout->addWidget(m_log);
    return box;
}

void CCollabGradingDlg::connectHandlers()
{
    connect(m_start, &QPushButton::clicked, this, &CCollabGradingDlg::OnStartServer);
    connect(m_stop, &QPushButton::clicked, this, &CCollabGradingDlg::OnStopCollab);
    connect(m_join, &QPushButton::clicked, this, &CCollabGradingDlg::OnJoinServer);
    connect(m_close, &QPushButton::clicked, this, &CCollabGradingDlg::OnOK);
    connect(m_accountList, &QWidget::customContextMenuRequested, this, &CCollabGradingDlg::OnRclickAccountList);
    // The filter lets eventFilter see the password field's FocusIn and make the join button the
    // default.
    m_password->installEventFilter(this);
    // Lines the session adds reach this window only through this connection. Nothing else here
    // appends to m_log, apart from the replay when the window opens.
    connect(&m_session, &qmk::CollabSession::logAdded, m_log, &QPlainTextEdit::appendPlainText);
    // The logged-in list is rebuilt on every change the session reports, not only when the window
    // opens.
    connect(&m_session, &qmk::CollabSession::loggedInChanged, this, &CCollabGradingDlg::ShowLoggedIn);
}

// The log shows what happened while the window was closed as well: the session keeps it.
void CCollabGradingDlg::OnInitDialog()
{
    for (const QString& line : m_session.LogLines())
        m_log->appendPlainText(line);
    // The local address field shows the address LocalAddress picks.
    m_localAddress->setAddress(LocalAddress());
    m_serverAddress->setAddress(DefaultServerAddress());
    m_serverPort->setText(kDefaultPort);
    m_clientPort->setText(kDefaultPort);
    // Logins made before the window opened are shown now, since the signal connected above only
    // covers later changes.
    ShowLoggedIn();
    // The list shows the window's own rows from here on; an unreadable file leaves it empty.
    std::optional<std::vector<qmk::Account>> accounts = qmk::ReadAccountFile(qmk::kAccountFileName);
    if (accounts)
        m_accounts = std::move(*accounts);
    ShowAccounts();
    // The box comes after ShowAccounts, so the empty list is already drawn behind it.
    if (!accounts)
        qmk::MessageBox(this, QStringLiteral("没有找到 %1。").arg(qmk::Q(qmk::kAccountFileName)),
                        qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Stop);
}

void CCollabGradingDlg::OnRclickAccountList(const QPoint& position)
{
    static constexpr AccountCommand kCommands[] = {
        {220, "1、添加帐号", &CCollabGradingDlg::OnAddAccount},
        {221, "2、删除当前帐号", &CCollabGradingDlg::OnDeleteAccount},
        {222, "3、删除所有帐号", &CCollabGradingDlg::OnDeleteAllAccounts},
        {224, "4、保存帐号", &CCollabGradingDlg::OnSaveAccounts},
    };
    // A click below the last row gives an invalid index, whose row is -1. OnDeleteAccount then
    // does nothing.
    m_nSelectedRow = m_accountList->indexAt(position).row();
    QMenu menu(this);
    for (const AccountCommand& command : kCommands)
        qmk::WithId(menu.addAction(QString::fromUtf8(command.text)), command.id);
    // The command runs once the menu is closed, so that its own windows do not open inside the menu.
    const QAction* chosen = menu.exec(m_accountList->viewport()->mapToGlobal(position));
    // The chosen action is recognised by the object name WithId gave it. A menu closed without a
    // choice returns null, and then no handler runs.
    for (const AccountCommand& command : kCommands) {
        if (chosen && chosen->objectName() == QString::number(command.id))
            (this->*command.handler)();
    }
}

void CCollabGradingDlg::OnAddAccount()
{
    // The dialog gets a copy of the current rows, including unsaved ones, so it can refuse a user
    // name already listed.
    CAddAccountDlg dialog(m_accounts, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.account())
        return;
    // The new account becomes row 0. Nothing reaches the account file until the save command runs.
    m_accounts.insert(m_accounts.begin(), *dialog.account());
    ShowAccounts();
}

void CCollabGradingDlg::OnDeleteAccount()
{
    // The check refuses -1 and any row past the end of the list.
    if (m_nSelectedRow < 0 || m_nSelectedRow >= static_cast<int>(m_accounts.size()))
        return;
    m_accounts.erase(m_accounts.begin() + m_nSelectedRow);
    m_nSelectedRow = -1;
    ShowAccounts();
}

void CCollabGradingDlg::OnDeleteAllAccounts()
{
    // Only the window's rows are cleared. The file keeps its accounts until the save command
    // writes this empty list.
    m_accounts.clear();
    ShowAccounts();
}

// Plain passwords of an older file are replaced by their hash before anything is written.
void CCollabGradingDlg::OnSaveAccounts()
{
    // Hashing changes m_accounts itself, so a later save or server start uses the hashed passwords
    // too.
    if (!qmk::HashPlainPasswords(m_accounts)) {
        qmk::MessageBox(this, QStringLiteral("密码加密失败，帐号未保存"));
        return;
    }
    // The path is relative, so it is resolved against the process's current directory.
    const std::filesystem::path path(qmk::kAccountFileName);
    if (!qmk::WriteAccountFile(path, m_accounts))
        qmk::MessageBox(this, qmk::Q(FileFailure{path}.Text()), qmk::kAppCaption, qmk::MsgButtons::Ok,
                        qmk::MsgIcon::Stop);
}

// Listens on the port the field shows now, for every local address.
void CCollabGradingDlg::OnStartServer()
{
    const std::optional<quint16> port = TakePort(m_serverPort);
    if (!port)
        return;
    // The server gets the window's current rows, including accounts added or deleted but not yet
    // saved.
    switch (m_session.StartServer(m_accounts, *port)) {
    case qmk::CollabSession::StartResult::BindFailed:
        AddLog(QStringLiteral("服务端建立失败"));
        return;
    case qmk::CollabSession::StartResult::ListenFailed:
        AddLog(QStringLiteral("服务端监听创建失败"));
        return;
    case qmk::CollabSession::StartResult::Listening:
        // The log shows the local address field's text, although the server listens on every local
        // address.
        AddLog(QStringLiteral("服务端建立成功\nIP: %1 ; 端口: %2").arg(m_localAddress->text(), m_serverPort->text()));
        return;
    }
}

void CCollabGradingDlg::OnJoinServer()
{
    const std::optional<quint16> port = TakePort(m_clientPort);
    if (!port)
        return;
    // Each failed connection asks whether to try again. Yes tries the same address and the port
    // taken before the loop; No discards the connection and leaves without logging in.
    for (;;) {
        const auto result = m_session.ConnectToServer(m_serverAddress->address(), *port);
        if (result == qmk::CollabSession::ConnectResult::Connected)
            break;
        if (result == qmk::CollabSession::ConnectResult::SocketFailed) {
            m_session.DiscardClientConnection();
            AddLog(QStringLiteral("客户端socket建立失败"));
            return;
        }
        AddLog(QStringLiteral("客户端socket连接失败"));
        // Yes is passed as the box's default answer.
        if (qmk::MessageBox(this, QStringLiteral("连接服务器失败！\n重试？"), qmk::kAppCaption, qmk::MsgButtons::YesNo,
                            qmk::MsgIcon::Question, qmk::MsgResult::Yes)
            != qmk::MsgResult::Yes) {
            m_session.DiscardClientConnection();
            return;
        }
    }
    AddLog(QStringLiteral("与服务器连接成功"));
    // The user name and password are sent in GBK, as the typed text stands.
    m_session.SendLogin(qmk::ToGbk(m_userName->text().toStdString()), qmk::ToGbk(m_password->text().toStdString()));
    AddLog(QStringLiteral("开始验证账号和密码..."));
}

void CCollabGradingDlg::OnStopCollab()
{
    m_session.Stop();
}

void CCollabGradingDlg::OnOK()
{
    accept();
}

// Enter and Return close the window while no visible button is the default. For example, pressing
// Enter before the password field has had the focus runs OnOK. Once m_join is the default, the key
// goes to QDialog, which clicks that button.
void CCollabGradingDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto buttons = findChildren<QPushButton*>();
    const bool anyDefault =
        std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault() && b->isVisible(); });
    if (enter && event->modifiers() == Qt::NoModifier && !anyDefault) {
        OnOK();
        return;
    }
    // Other keys, Escape among them, get QDialog's usual handling.
    QDialog::keyPressEvent(event);
}

bool CCollabGradingDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Once the password is being typed, Enter joins.
    if (watched == m_password && event->type() == QEvent::FocusIn)
        m_join->setDefault(true);
    return QDialog::eventFilter(watched, event);
}

// Lines are written to the session, not to m_log. The window shows them only through the logAdded
// connection.
void CCollabGradingDlg::AddLog(const QString& text)
{
    m_session.AddLog(text);
}

std::optional<quint16> CCollabGradingDlg::TakePort(QLineEdit* field)
{
    // For example, "0" and "70000" are both refused and the field's text is quoted in the log,
    // while "60000" gives port 60000.
    const int port = qmk::LeadingInteger(field->text().toStdString());
    if (port >= 1 && port <= 65535)
        return static_cast<quint16>(port);
    AddLog(QStringLiteral("端口号“%1”无效，请填入1到65535之间的数").arg(field->text()));
    return std::nullopt;
}

void CCollabGradingDlg::ShowAccounts()
{
    // The row count is set first so SetItemText has rows to fill. Any rows left over from a longer
    // list are dropped.
    m_accountList->setRowCount(static_cast<int>(m_accounts.size()));
    for (int row = 0; row < static_cast<int>(m_accounts.size()); ++row) {
        // User names are kept in GBK and are converted back only for display.
        m_accountList->SetItemText(row, 0, qmk::Q(qmk::FromGbk(m_accounts[static_cast<std::size_t>(row)].user)));
        m_accountList->SetItemText(row, 1, kPasswordMask);
    }
}

void CCollabGradingDlg::ShowLoggedIn()
{
    // The list is cleared and refilled in full, so a user who logged out disappears from it.
    m_loggedIn->clear();
    for (const std::string& user : m_session.LoggedInAccounts())
        m_loggedIn->addItem(qmk::Q(user));
}
