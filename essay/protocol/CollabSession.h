// The collaboration endpoints of one essay grading window, on the event loop that runs it.
#pragma once

#include "AccountFile.h"
#include "CollabClientCore.h"
#include "CollabServerCore.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class QTcpSocket;

namespace qmk {

// The collaboration log keeps this many of its latest lines, however many lines peers make it write.
inline constexpr qsizetype kMaxLogLines = 1000;

// Owns the listening socket, the connections it accepted, the connection to another copy's server,
// the server's and the client's rules and the collaboration log. The essay grading window keeps one
// for its whole run, so the server and the client go on working while no collaboration window is open;
// the collaboration window works on it while it is open.
//
// Everything but the password checks runs on the thread of the event loop; the checks run on the
// checker's thread, which touches no socket, and their verdicts come back through that event loop. A
// verdict that arrives after its connection closed, or after Stop, is dropped.
class CollabSession : public QObject {
    Q_OBJECT
public:
    enum class StartResult { Listening, BindFailed, ListenFailed };
    enum class ConnectResult { Connected, SocketFailed, ConnectFailed };

    // `exam` gives the grade, subject and result file the server answers with, when a request comes.
    explicit CollabSession(std::function<ServedExam()> exam, const CollabServerLimits& limits = {},
                           QObject* parent = nullptr);
    // Closes every socket without reporting anything; waits for a password check under way.
    ~CollabSession() override;

    // Closes a listener left from an earlier start, takes the accounts (top of the list first) as the
    // server's account table and listens on the port (0: any free one) with a backlog of 5.
    StartResult StartServer(const std::vector<Account>& accounts, quint16 port,
                            const QHostAddress& address = QHostAddress::AnyIPv4);
    bool IsListening() const { return m_listener.isListening(); }
    quint16 ServerPort() const { return m_listener.serverPort(); }
    // The logged-in accounts in the order their logins were accepted, as UTF-8 for display.
    std::vector<std::string> LoggedInAccounts() const;
    std::size_t AcceptedConnections() const { return m_accepted.size(); }

    // Closes the client connection there is and connects a new one, waiting a bounded time. A failed
    // connection is kept for another try until DiscardClientConnection.
    ConnectResult ConnectToServer(const QHostAddress& address, quint16 port);
    bool HasClientConnection() const { return m_client != nullptr; }
    void DiscardClientConnection();
    // Sends the login request (GBK texts of at most 99 bytes) on the connected client connection.
    bool SendLogin(const std::string& user, const std::string& password);
    // The server accepted this copy's login and the connection is still up.
    bool ClientLoggedIn() const;
    // Asks the server for its result file; false, sending nothing, unless logged in.
    bool RequestResult();

    // Closes the client connection, the listener and every accepted connection; nobody stays logged in.
    // The account table stays until the next start.
    void Stop();

    // Adds the line to the log, letting its earliest line go once it holds kMaxLogLines.
    void AddLog(const QString& line);
    const QStringList& LogLines() const { return m_log; }

signals:
    void logAdded(const QString& line);
    void loggedInChanged();
    // A fetched result file: its rows take the place of the rows the previous fetch added.
    void resultFetched(const qmk::ResultFileContent& content);
    // A message for the teacher, emitted once the receive handler has returned, so that a message box
    // shown for it cannot run inside the handler.
    void messageForTeacher(const QString& text);
    // Emitted on the checking thread when verdicts wait to be taken; only this session listens.
    void verdictsReady(QPrivateSignal);

private:
    // An accepted connection and the reply going out on it.
    struct Accepted {
        QTcpSocket* socket = nullptr;
        ReplyBytes reply; // nothing once handed over whole
        std::size_t handedOver = 0;
    };

    void OnListenAccept();
    // Takes the connection's messages and answers them one reply at a time until it has no complete one,
    // waits for the answer to a login, or has a reply still going out; after a few steps it goes on in a
    // later turn of the event loop.
    void Serve(ConnectionId id);
    // Hands the next piece of the connection's reply to its socket once the socket has written out the
    // one before, so that what waits in the socket for a peer that reads nothing stays within one piece.
    // True once the reply is handed over whole.
    static bool HandOver(Accepted& accepted);
    void OnVerdicts();
    void OnDeadline();
    void AdvanceLogins();
    void ScheduleDeadline();
    void OnClientReceive();
    void OnFetchUnanswered();
    void DropAccepted(ConnectionId id);
    void CloseClient();
    void Apply(ConnectionId id, Accepted& accepted, ServerStep step);

    CollabServerCore m_server;
    CollabClientCore m_clientCore;
    QTcpServer m_listener;
    std::map<ConnectionId, Accepted> m_accepted;
    std::set<ConnectionId> m_servedLater; // connections whose serving goes on in a later turn
    QTcpSocket* m_client = nullptr; // a child of this session
    QStringList m_log;
    // The last message shown to the serving teacher: a peer asking again and again shows it once.
    std::string m_lastServerMessage;
    QTimer m_deadline; // the next silent connection to close or address wait to end
    QTimer m_fetchWait; // how long the client's result request has had no answer
    PasswordChecker m_checker; // last: its thread is stopped before anything it reports to goes
};

} // namespace qmk
