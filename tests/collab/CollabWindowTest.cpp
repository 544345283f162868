// The collaboration window and the add-account dialog, driven by their controls, on a real session.
#include "CollabGradingDlg.h"
#include "CollabSession.h"
#include "Gbk.h"
#include "IpAddressEdit.h"
#include "MessageBox.h"
#include "RawPeer.h"
#include "ReportList.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"
#include "ServerResultRequest.h"
#include "StoredPassword.h"
#include "TextFile.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace std::chrono_literals;

// The same path the session serves and the log lines name, relative to the fresh working directory
// that ScopedWorkDir gives each test.
const std::filesystem::path kResultFile = "data/高一/result.csv";

// A port nothing listens on right now.
quint16 FreePort()
{
    // Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
    // scope, so the number is free as of the return, not reserved.
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// Each test gets a fresh working directory with a one-student result file and a session serving 高一
// 数学 from it. Message boxes are recorded by m_messages, and the dialog is built only when the test
// calls open().
class CollabWindow : public ::testing::Test {
protected:
    // ToGbk turns the text to GBK bytes with CRLF lines. The single row 张三 is why the fetch test
    // expects exactly one fetched row.
    CollabWindow() { m_dir.write(kResultFile, qmk::ToGbk("考号,姓名,班级,总分,\r\n1001,张三,1,85.0,\r\n")); }

    CCollabGradingDlg& open()
    {
        // Opening again replaces the previous dialog, destroying it, but keeps the same session,
        // its log and its server.
        m_dialog = std::make_unique<CCollabGradingDlg>(m_session);
        m_dialog->show();
        return *m_dialog;
    }
    template <class Widget>
    Widget* child(int id) const
    {
        // Controls are found by an object name equal to their numeric id. A missing one fails the
        // test, names the id and still returns null.
        auto* widget = m_dialog->findChild<Widget*>(QString::number(id));
        EXPECT_TRUE(widget) << id;
        return widget;
    }
    void type(int id, const QString& text) const { child<QLineEdit>(id)->setText(text); }
    void click(int id) const { child<QPushButton>(id)->click(); }
    QStringList accountRows() const
    {
        auto* list = child<ReportList>(1345);
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row)
            rows << list->GetItemText(row, 0);
        return rows;
    }
    QStringList loggedIn() const
    {
        QStringList names;
        for (int row = 0; row < child<QListWidget>(1351)->count(); ++row)
            names << child<QListWidget>(1351)->item(row)->text();
        return names;
    }

    // Right-clicks the account list on the row (or below the rows for -1) and chooses the command.
    void accountCommand(int row, int command) const
    {
        auto* list = child<ReportList>(1345);
        // The timer is queued before the signal below is emitted. It fires once the popup is the
        // active popup, picks the action whose object name is the command id, and presses Return
        // on it.
        QTimer::singleShot(0, [command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            menu->setActiveAction(menu->findChild<QAction*>(QString::number(command)));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // For -1 the point is 5 pixels in and 2 pixels above the viewport's bottom, below every
        // row of a short list. There command 221 finds no row and removes nothing.
        const QPoint at = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                   : QPoint(5, list->viewport()->height() - 2);
        emit list->customContextMenuRequested(at);
    }

    // Runs the steps on the add-account dialog once it is open, then cancels it if it is still open.
    void addAccount(std::function<void(QDialog& dialog)> steps) const
    {
        // Command 220 opens the add-account dialog modally, so the 5 ms timer keeps running inside
        // that dialog's loop. It acts once, on the first active modal widget named IDD223, and is
        // then stopped and deleted.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, steps] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "IDD223")
                return;
            poll->deleteLater();
            poll->stop();
            steps(*dialog);
            // Rejecting a dialog the steps left open lets the modal loop end, so accountCommand
            // returns and the test goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
        poll->start(5);
        accountCommand(0, 220);
    }

    void startOn(quint16 port) const
    {
        type(1343, QString::number(port));
        click(1341);
    }
    void join(quint16 port, const QString& user, const QString& password) const
    {
        // The server address goes into 1348, its port into 1349, the user into 1346 and the
        // password into 1347; 1342 is the join button.
        child<IpAddressEdit>(1348)->setAddress(QHostAddress(QHostAddress::LocalHost));
        type(1349, QString::number(port));
        type(1346, user);
        type(1347, password);
        click(1342);
    }
    static std::string loginReply(quint16 port, const std::string& request)
    {
        // Each call logs in on a connection of its own, closed on return, and reads the 5-byte
        // reply. In these tests "00010" means accepted and "00011" refused. The two-digit fields
        // in the requests are the lengths of user and password: 05 and 06 for alice and secret, 03
        // and 02 for bob and pw.
        RawPeer peer(port);
        peer.send(request);
        return peer.receive(5);
    }

    ScopedWorkDir m_dir;
    qmk::ScopedMessageRecorder m_messages;
    // Unlike LoopbackServer, the session is not started here; the tests start it with the window's
    // own buttons or by calling StartServer.
    qmk::CollabSession m_session{[] { return qmk::ServedExam{"高一", "数学", kResultFile}; }};
    std::unique_ptr<CCollabGradingDlg> m_dialog;
};

TEST_F(CollabWindow, StartsJoinsFetchesAndStops)
{
    // alice's stored password is a hash, so joining with "secret" must be checked against it.
    m_dir.write(qmk::kAccountFileName, "alice," + qmk::HashPassword("secret").value() + "\r\n");
    open();
    const quint16 port = FreePort();
    startOn(port);
    EXPECT_EQ(m_session.ServerPort(), port);
    // The first log line after starting names the address shown in 1340 together with the chosen
    // port.
    EXPECT_EQ(m_session.LogLines().last(), QStringLiteral("服务端建立成功\nIP: %1 ; 端口: %2")
                                              .arg(child<IpAddressEdit>(1340)->text())
                                              .arg(port));

    join(port, "alice", "secret");
    // Right after the click only the connect and verify lines are there. The success line comes
    // only as events run, so it is waited for.
    EXPECT_EQ(m_session.LogLines().mid(1), (QStringList{"与服务器连接成功", "开始验证账号和密码..."}));
    ASSERT_TRUE(RunEventsUntil([this] { return m_session.LogLines().contains("验证成功"); }));
    EXPECT_EQ(loggedIn(), QStringList{"alice"});
    EXPECT_TRUE(child<QPlainTextEdit>(1350)->toPlainText().endsWith("验证成功"));

    std::vector<qmk::ResultFileContent> fetched;
    QObject::connect(&m_session, &qmk::CollabSession::resultFetched,
                     [&](const qmk::ResultFileContent& content) { fetched.push_back(content); });
    // While logged in, the request first shows "登录ok". After stopping, the same call shows "登录Not
    // ok" instead.
    qmk::RequestServerResult(m_dialog.get(), m_session);
    EXPECT_EQ(m_messages.texts(), QStringList{"登录ok"});
    ASSERT_TRUE(RunEventsUntil([&] { return !fetched.empty(); }));
    ASSERT_EQ(fetched[0].rows.size(), 1u);
    EXPECT_EQ(fetched[0].rows[0].name(), "张三");
    // The fetched copy is written to kFetchedResultFile byte for byte as the server's file.
    EXPECT_EQ(qmk::ReadFileBytes(qmk::kFetchedResultFile), qmk::ReadFileBytes(kResultFile));

    // 1352 stops both sides: the logged-in list empties, the server stops listening and the client
    // is no longer logged in.
    click(1352);
    EXPECT_TRUE(loggedIn().isEmpty());
    EXPECT_FALSE(m_session.IsListening());
    EXPECT_FALSE(m_session.ClientLoggedIn());
    qmk::RequestServerResult(m_dialog.get(), m_session);
    EXPECT_EQ(m_messages.texts().last(), "登录Not ok");
}

TEST_F(CollabWindow, OpensOnTheSessionsLogAndItsDefaults)
{
    // The ini file gives the default address to join. The port fields default to 60000, and 1340
    // shows a local address.
    m_dir.write("qmk.ini", "[Collab]\r\nserver=10.0.0.7\r\n");
    m_dir.write(qmk::kAccountFileName, "");
    m_session.AddLog("earlier line");
    open();
    EXPECT_EQ(child<QPlainTextEdit>(1350)->toPlainText(), "earlier line");
    EXPECT_EQ(child<IpAddressEdit>(1348)->text(), "10.0.0.7");
    EXPECT_FALSE(child<IpAddressEdit>(1340)->address().isNull());
    EXPECT_NE(child<IpAddressEdit>(1340)->text(), "127.0.1.1");
    EXPECT_EQ(child<QLineEdit>(1343)->text(), "60000");
    EXPECT_EQ(child<QLineEdit>(1349)->text(), "60000");
    EXPECT_EQ(child<QLineEdit>(1344)->text(), "");
    EXPECT_EQ(child<QLineEdit>(1347)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

TEST_F(CollabWindow, WithoutAnAccountFileSaysSoAndListsNobody)
{
    open();
    EXPECT_EQ(m_messages.texts(), QStringList{"没有找到 account.qmk。"});
    EXPECT_TRUE(accountRows().isEmpty());
}

TEST_F(CollabWindow, ListsAccountsBottomUpAndSavesThemHashed)
{
    // Rows are listed in the reverse of the file's order, and every password shows as six
    // asterisks whatever its length.
    m_dir.write(qmk::kAccountFileName, "a,1\r\nb,2\r\nc,3\r\n");
    open();
    EXPECT_EQ(accountRows(), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(child<ReportList>(1345)->GetItemText(0, 1), "******");

    // Command 224 saves the list. Passwords that were plain in the file come back hashed, each
    // still matching its original.
    accountCommand(0, 224);
    const auto saved = qmk::ReadAccountFile(qmk::kAccountFileName).value();
    ASSERT_EQ(saved.size(), 3u);
    // Read back bottom-up: the file now holds c, b, a.
    const std::pair<const char*, const char*> expected[] = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].user, expected[i].first);
        EXPECT_TRUE(qmk::IsHashedPassword(saved[i].stored));
        EXPECT_TRUE(qmk::PasswordMatches(saved[i].stored, expected[i].second));
    }
}

TEST_F(CollabWindow, AddsAccountsWithNewUsableNamesOnly)
{
    m_dir.write(qmk::kAccountFileName, "c,3\r\n");
    open();
    addAccount([this](QDialog& dialog) {
        auto* user = dialog.findChild<QLineEdit*>("1346");
        auto* password = dialog.findChild<QLineEdit*>("1347");
        auto* add = dialog.findChild<QPushButton*>("1");
        // An empty user name keeps the dialog open without a message. A comma in the name and a
        // name already listed each keep it open with a message of their own.
        password->setText("pw");
        add->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(m_messages.texts().isEmpty());
        for (const char* refused : {"a,b", "c"}) {
            user->setText(refused);
            add->click();
            EXPECT_TRUE(dialog.isVisible()) << refused;
        }
        EXPECT_EQ(m_messages.texts(), (QStringList{"用户名中不能含有逗号或换行", "用户名【c】已在列表中"}));
        user->setText("新老师");
        add->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    // The new account appears at the top of the list. Saving bottom-up therefore puts it second in
    // the file, stored as GBK.
    EXPECT_EQ(accountRows(), (QStringList{"新老师", "c"}));

    accountCommand(0, 224);
    const auto saved = qmk::ReadAccountFile(qmk::kAccountFileName).value();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].user, qmk::ToGbk("新老师"));
    EXPECT_TRUE(qmk::PasswordMatches(saved[1].stored, "pw"));
}

TEST_F(CollabWindow, DeletesTheClickedRowOrAllRowsButNotTheFile)
{
    const std::string file = "a,1\r\nb,2\r\nc,3\r\n";
    m_dir.write(qmk::kAccountFileName, file);
    open();
    // Row 1 is b in the shown order c, b, a. Command 221 below the rows removes nothing, and 222
    // clears every row, while the file stays as written because nothing was saved.
    accountCommand(1, 221);
    EXPECT_EQ(accountRows(), (QStringList{"c", "a"}));
    accountCommand(-1, 221);
    EXPECT_EQ(accountRows(), (QStringList{"c", "a"}));
    accountCommand(-1, 222);
    EXPECT_TRUE(accountRows().isEmpty());
    EXPECT_EQ(qmk::ReadFileBytes(qmk::kAccountFileName), file);
}

TEST_F(CollabWindow, StartReportsPortsItCannotListenOn)
{
    m_dir.write(qmk::kAccountFileName, "");
    open();
    QTcpServer holder;
    // The holder keeps its port busy, so the first start fails. Ports 0, 70000 and an empty field
    // are each refused with a line before any listening is tried.
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    startOn(holder.serverPort());
    for (const char* port : {"0", "70000", ""}) {
        type(1343, port);
        click(1341);
    }
    EXPECT_EQ(m_session.LogLines(), (QStringList{"服务端建立失败", "端口号“0”无效，请填入1到65535之间的数",
                                                 "端口号“70000”无效，请填入1到65535之间的数",
                                                 "端口号“”无效，请填入1到65535之间的数"}));
    EXPECT_FALSE(m_session.IsListening());
}

TEST_F(CollabWindow, RestartTakesTheAccountListAndForgetsTheLogins)
{
    m_dir.write(qmk::kAccountFileName, "bob,pw\r\nalice,secret\r\n");
    open();
    const quint16 port = FreePort();
    startOn(port);
    // Both accounts log in on the first start. After stopping and deleting bob from the list,
    // restarting refuses bob even though the unsaved file still holds him, and alice is still
    // accepted.
    EXPECT_EQ(loginReply(port, "00010506alicesecret"), "00010");
    EXPECT_EQ(loginReply(port, "00010302bobpw"), "00010");
    click(1352);
    accountCommand(1, 221); // bob
    startOn(port);
    EXPECT_EQ(loginReply(port, "00010506alicesecret"), "00010");
    EXPECT_EQ(loginReply(port, "00010302bobpw"), "00011");
}

TEST_F(CollabWindow, ARefusedJoinAsksToRetryAndNoLeavesNoConnection)
{
    m_dir.write(qmk::kAccountFileName, "");
    open();
    // The first answer, Yes, retries once; the second, No, gives up. That gives two failure lines
    // and two prompts, and no client connection is left behind.
    m_messages.answerNext(qmk::MsgResult::Yes);
    m_messages.answerNext(qmk::MsgResult::No);
    join(FreePort(), "alice", "secret");
    EXPECT_EQ(m_session.LogLines(), (QStringList{"客户端socket连接失败", "客户端socket连接失败"}));
    EXPECT_EQ(m_messages.texts(), (QStringList{"连接服务器失败！\n重试？", "连接服务器失败！\n重试？"}));
    EXPECT_FALSE(m_session.HasClientConnection());
    // Starting and stopping afterwards shows the session is still usable after the refused join.
    startOn(FreePort());
    click(1352);
    EXPECT_FALSE(m_session.IsListening());
}

TEST_F(CollabWindow, EnterClosesUntilThePasswordFieldHadTheFocus)
{
    m_dir.write(qmk::kAccountFileName, "");
    open();
    // With the user field focused, Enter accepts and closes the window.
    QTest::keyClick(child<QLineEdit>(1346), Qt::Key_Return);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->isVisible());

    open();
    QFocusEvent focus(QEvent::FocusIn);
    // After the password field gains focus, the join button becomes the default. Enter then tries
    // to join, the refusal prompt is answered No, and the window stays open.
    QApplication::sendEvent(child<QLineEdit>(1347), &focus);
    EXPECT_TRUE(child<QPushButton>(1342)->isDefault());
    m_messages.answerNext(qmk::MsgResult::No);
    child<IpAddressEdit>(1348)->setAddress(QHostAddress(QHostAddress::LocalHost));
    type(1349, QString::number(FreePort()));
    QTest::keyClick(child<QLineEdit>(1346), Qt::Key_Return);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_session.LogLines(), QStringList{"客户端socket连接失败"});
}

// A logged-in peer asking for a result file the grade does not have, without end: every request writes a
// log line, and the window showing them keeps as many as the session and answers between them.
TEST_F(CollabWindow, KeepsItsLogAndStaysResponsiveWhileAPeerMakesTheServerLogWithoutEnd)
{
    // Without the file, every result request adds a "无法读取" log line.
    std::filesystem::remove(kResultFile);
    open();
    m_session.StartServer({{"bob", "pw"}}, 0, QHostAddress(QHostAddress::LocalHost));
    RawPeer member(m_session.ServerPort());
    member.send("00010302bobpw");
    ASSERT_EQ(member.receive(5), "00010");
    // Resetting after the login means only the handling of the flood is measured.
    LongestTurn() = {};
    std::string requests;
    // Each "0004" is one result request, and "0002" asks for the information. In its reply
    // "00030404", the two 04s are the GBK byte counts of 高一 and 数学, two characters of two bytes
    // each.
    for (qsizetype request = 0; request < 4 * qmk::kMaxLogLines; ++request)
        requests += "0004";
    member.send(requests + "0002");
    // Requests are answered in order: once the information comes, every result request was handled.
    const std::string info = "00030404" + qmk::ToGbk("高一数学");
    ASSERT_EQ(member.receive(info.size(), 60s), info);

    const QTextDocument* shown = child<QPlainTextEdit>(1350)->document();
    // Four times kMaxLogLines lines were logged, but the window keeps only the last kMaxLogLines
    // of them, ending with the latest refusal.
    EXPECT_EQ(shown->blockCount(), qmk::kMaxLogLines);
    EXPECT_EQ(shown->lastBlock().text(), "结果文件【data/高一/result.csv】无法读取，未发送");
    std::cout << LongestTurn().text() << "\n";
    // The server answers a bounded number of requests a turn and the window shows a bounded log, so no
    // turn waits for the thousands of requests queued at once.
    EXPECT_LT(LongestTurn().work, 100ms * kSanitizerSlowdown);
}

} // namespace
