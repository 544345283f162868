// Sockets of the collaboration on the event loop, handing their bytes to the server's and client's rules.
#include "CollabSession.h"

#include "Gbk.h"

#include <QTcpSocket>

namespace qmk {

namespace {

// Bytes taken from a connection at a time. Qt buffers no more than this per connection either, so a
// peer that sends faster than it is answered is held back by TCP.
constexpr qint64 kReadChunk = 4096;
// Requests of one connection handled in one turn of the event loop: a peer that pours them in holds the
// loop, and a window showing the log line each may write, no longer than these take.
constexpr int kStepsPerTurn = 32;
constexpr int kListenBacklog = 5;
constexpr int kConnectTimeoutMs = 5000;

QByteArray Bytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Failures that leave no socket to connect with, as opposed to a server that cannot be reached.
bool NoSocket(QAbstractSocket::SocketError error)
{
    return error == QAbstractSocket::SocketResourceError || error == QAbstractSocket::UnsupportedSocketOperationError;
}

// Failures of binding the address, as opposed to those of listening on it.
bool BindFailure(QAbstractSocket::SocketError error)
{
    return error == QAbstractSocket::AddressInUseError || error == QAbstractSocket::SocketAccessError
        || error == QAbstractSocket::SocketAddressNotAvailableError;
}

// Stops the socket reporting to `receiver`, closes it at once and frees it once its events are done.
void Drop(QTcpSocket* socket, QObject* receiver)
{
    socket->disconnect(receiver);
    socket->abort();
    socket->deleteLater();
}

} // namespace

CollabSession::CollabSession(std::function<ServedExam()> exam, const CollabServerLimits& limits, QObject* parent)
    : QObject(parent),
      m_server(std::move(exam), limits),
      // Runs on the checking thread: the queued connection below carries it over to this session's thread.
      m_checker([this] { emit verdictsReady(QPrivateSignal{}); })
{
    connect(this, &CollabSession::verdictsReady, this, &CollabSession::OnVerdicts, Qt::QueuedConnection);
    m_listener.setListenBacklogSize(kListenBacklog);
    connect(&m_listener, &QTcpServer::newConnection, this, &CollabSession::OnListenAccept);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &CollabSession::OnDeadline);
    m_fetchWait.setSingleShot(true);
    m_fetchWait.setInterval(kResultReplyWait);
    connect(&m_fetchWait, &QTimer::timeout, this, &CollabSession::OnFetchUnanswered);
}

CollabSession::~CollabSession()
{
    // Sockets closing during destruction must not reach handlers of a session that is half gone.
    m_listener.disconnect(this);
    for (const auto& [id, accepted] : m_accepted)
        accepted.socket->disconnect(this);
    if (m_client)
        m_client->disconnect(this);
}

CollabSession::StartResult CollabSession::StartServer(const std::vector<Account>& accounts, quint16 port,
                                                      const QHostAddress& address)
{
    m_listener.close();
    m_server.SetAccounts(accounts);
    m_lastServerMessage.clear();
    if (m_listener.listen(address, port))
        return StartResult::Listening;
    return BindFailure(m_listener.serverError()) ? StartResult::BindFailed : StartResult::ListenFailed;
}

std::vector<std::string> CollabSession::LoggedInAccounts() const
{
    std::vector<std::string> names;
    for (const std::string& user : m_server.LoggedIn())
        names.push_back(FromGbk(user));
    return names;
}

void CollabSession::OnListenAccept()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        const std::optional<Admission> admission =
            m_server.Open(socket->peerAddress().toString().toStdString(), CollabClock::now());
        if (!admission) {
            Drop(socket, this);
            continue;
        }
        if (admission->displaced)
            DropAccepted(*admission->displaced);
        const ConnectionId id = admission->id;
        socket->setParent(this);
        socket->setReadBufferSize(kReadChunk);
        m_accepted.emplace(id, Accepted{socket, nullptr, 0});
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { Serve(id); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, id] { Serve(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { DropAccepted(id); });
        // A connection that ends in an error without reporting its disconnection must not keep its place.
        connect(socket, &QTcpSocket::errorOccurred, this, [this, id, socket] {
            if (socket->state() == QAbstractSocket::UnconnectedState)
                DropAccepted(id);
        });
    }
    ScheduleDeadline();
}

void CollabSession::Serve(ConnectionId id)
{
    const CollabTime now = CollabClock::now();
    for (int steps = 0;;) {
        // A step may have closed the connection; while a reply is going out, further requests wait.
        const auto found = m_accepted.find(id);
        if (found == m_accepted.end() || !HandOver(found->second))
            break;
        Accepted& accepted = found->second;
        if (steps == kStepsPerTurn) {
            // Bytes already taken from the socket bring no further readyRead: the rest is served on a
            // later turn, by one call however often the connection reports meanwhile.
            if (m_servedLater.insert(id).second) {
                QMetaObject::invokeMethod(this, [this, id] {
                    m_servedLater.erase(id);
                    Serve(id);
                }, Qt::QueuedConnection);
            }
            break;
        }
        if (std::optional<ServerStep> step = m_server.Next(id, now)) {
            ++steps;
            Apply(id, accepted, std::move(*step));
            continue;
        }
        // Bytes after a login stay with the socket until the login is answered.
        if (m_server.AwaitingLogin(id))
            break;
        const QByteArray bytes = accepted.socket->read(kReadChunk);
        if (bytes.isEmpty())
            break;
        m_server.Receive(id, View(bytes));
    }
    AdvanceLogins();
}

bool CollabSession::HandOver(Accepted& accepted)
{
    if (accepted.reply && accepted.socket->bytesToWrite() == 0) {
        const std::string& reply = *accepted.reply;
        const std::size_t piece = std::min(kMaxCollabMessage, reply.size() - accepted.handedOver);
        accepted.socket->write(reply.data() + accepted.handedOver, static_cast<qint64>(piece));
        accepted.handedOver += piece;
        if (accepted.handedOver == reply.size()) {
            accepted.reply.reset();
            accepted.handedOver = 0;
        }
    }
    return !accepted.reply;
}

void CollabSession::Apply(ConnectionId id, Accepted& accepted, ServerStep step)
{
    if (step.close) {
        // The reply goes to the system whole before the socket is closed; anything the peer sent further
        // is dropped.
        if (step.reply)
            accepted.socket->write(Bytes(*step.reply));
        accepted.socket->flush();
        DropAccepted(id);
    } else {
        accepted.reply = std::move(step.reply);
    }
    if (step.logLine)
        AddLog(QString::fromStdString(*step.logLine));
    if (step.message && *step.message != m_lastServerMessage) {
        m_lastServerMessage = *step.message;
        const QString text = QString::fromStdString(*step.message);
        QMetaObject::invokeMethod(this, [this, text] { emit messageForTeacher(text); }, Qt::QueuedConnection);
    }
    if (step.loggedInChanged)
        emit loggedInChanged();
}

void CollabSession::AdvanceLogins()
{
    const LoginWork work = m_server.Advance(CollabClock::now());
    for (const PasswordCheck& check : work.checks)
        m_checker.Submit(check);
    // Served from the event loop, not from here: a handler serving connections does not nest another.
    for (const ConnectionId id : work.answered)
        QMetaObject::invokeMethod(this, [this, id] { Serve(id); }, Qt::QueuedConnection);
    ScheduleDeadline();
}

void CollabSession::OnVerdicts()
{
    for (const PasswordVerdict& verdict : m_checker.TakeVerdicts()) {
        if (const std::optional<ConnectionId> id = m_server.Answer(verdict, CollabClock::now()))
            Serve(*id);
    }
    // A check that ended frees its address for the next login, even when its connection is gone.
    AdvanceLogins();
}

void CollabSession::OnDeadline()
{
    for (const ConnectionId id : m_server.Silent(CollabClock::now()))
        DropAccepted(id);
    AdvanceLogins();
}

void CollabSession::ScheduleDeadline()
{
    const std::optional<CollabTime> deadline = m_server.NextDeadline();
    if (!deadline) {
        m_deadline.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - CollabClock::now());
    m_deadline.start(std::max(wait, std::chrono::milliseconds(0)));
}

void CollabSession::DropAccepted(ConnectionId id)
{
    const auto found = m_accepted.find(id);
    if (found == m_accepted.end())
        return;
    const bool loggedOut = m_server.Close(id);
    QTcpSocket* socket = found->second.socket;
    m_accepted.erase(found);
    Drop(socket, this);
    if (loggedOut)
        emit loggedInChanged();
    ScheduleDeadline();
}

CollabSession::ConnectResult CollabSession::ConnectToServer(const QHostAddress& address, quint16 port)
{
    CloseClient();
    m_client = new QTcpSocket(this);
    m_client->setReadBufferSize(static_cast<qint64>(kMaxCollabMessage));
    m_client->connectToHost(address, port);
    if (!m_client->waitForConnected(kConnectTimeoutMs))
        return NoSocket(m_client->error()) ? ConnectResult::SocketFailed : ConnectResult::ConnectFailed;
    connect(m_client, &QTcpSocket::readyRead, this, &CollabSession::OnClientReceive);
    connect(m_client, &QTcpSocket::disconnected, this, [this] { m_clientCore.Reset(); });
    return ConnectResult::Connected;
}

void CollabSession::DiscardClientConnection()
{
    CloseClient();
}

void CollabSession::CloseClient()
{
    m_clientCore.Reset();
    m_fetchWait.stop();
    if (!m_client)
        return;
    Drop(m_client, this);
    m_client = nullptr;
}

bool CollabSession::SendLogin(const std::string& user, const std::string& password)
{
    if (!m_client || m_client->state() != QAbstractSocket::ConnectedState)
        return false;
    const std::optional<std::string> request = m_clientCore.StartLogin(user, password);
    return request && m_client->write(Bytes(*request)) == static_cast<qint64>(request->size());
}

bool CollabSession::ClientLoggedIn() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState && m_clientCore.LoggedIn();
}

bool CollabSession::RequestResult()
{
    if (!ClientLoggedIn())
        return false;
    const std::optional<std::string> request = m_clientCore.StartFetch();
    if (!request || m_client->write(Bytes(*request)) != static_cast<qint64>(request->size()))
        return false;
    m_fetchWait.start();
    return true;
}

void CollabSession::OnClientReceive()
{
    m_clientCore.Receive(View(m_client->readAll()));
    while (std::optional<ClientStep> step = m_clientCore.Next()) {
        if (step->logLine)
            AddLog(QString::fromStdString(*step->logLine));
        if (step->message) {
            const QString text = QString::fromStdString(*step->message);
            QMetaObject::invokeMethod(this, [this, text] { emit messageForTeacher(text); }, Qt::QueuedConnection);
        }
        if (step->fetched)
            emit resultFetched(*step->fetched);
    }
    // The wait counts from the last bytes that came, so a large reply on a slow network is not cut short.
    if (m_clientCore.FetchOutstanding())
        m_fetchWait.start();
    else
        m_fetchWait.stop();
}

void CollabSession::OnFetchUnanswered()
{
    if (!m_clientCore.FetchOutstanding())
        return;
    AddLog(QString::fromStdString(FetchUnansweredText()));
    emit messageForTeacher(QString::fromStdString(FetchUnansweredMessage()));
}

void CollabSession::Stop()
{
    CloseClient();
    m_listener.close();
    for (const auto& [id, accepted] : m_accepted)
        Drop(accepted.socket, this);
    m_accepted.clear();
    m_checker.DropWaiting();
    m_server.CloseAll();
    m_deadline.stop();
    emit loggedInChanged();
}

void CollabSession::AddLog(const QString& line)
{
    if (m_log.size() >= kMaxLogLines)
        m_log.removeFirst();
    m_log.append(line);
    emit logAdded(line);
}

} // namespace qmk
