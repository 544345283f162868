// Places of connections, and logins taken in turns by the lines of their accounts and addresses.
#include "CollabServerCore.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace qmk {

// Replaces the whole table. Logins whose passwords are being checked against an older entry are
// decided again in Answer, which compares their stored value with the new table.
void CollabServerCore::SetAccounts(const std::vector<Account>& accounts)
{
    m_accounts.clear();
    for (const Account& account : accounts)
        m_accounts.emplace(account.user, account.stored);
}

// Each accepted connection starts idle, with its silence clock running from now until a message
// completes or its login is answered.
std::optional<Admission> CollabServerCore::Open(const std::string& address, CollabTime now)
{
    std::optional<ConnectionId> displaced;
    // At the limit, a place is freed before the new connection is added, so the count never goes
    // above kMaxConnections. The freed id goes back in the Admission so the caller can drop that
    // socket too.
    if (m_connections.size() >= kMaxConnections) {
        displaced = PlaceToFree(now);
        if (!displaced)
            return std::nullopt;
        Close(*displaced);
    }
    // Ids only grow and are never reused, so an id the session still holds for a closed connection
    // finds nothing here.
    const ConnectionId id = m_nextId++;
    Connection& connection = m_connections[id];
    connection.address = address;
    connection.lastActivity = now;
    return Admission{id, displaced};
}

bool CollabServerCore::Close(ConnectionId id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return false;
    // The account is logged out before the entry goes, so m_loggedIn never names a user without a
    // connection. A check still out for this connection is later matched to nothing in Answer.
    const bool loggedOut = LogOut(found->second);
    m_connections.erase(found);
    return loggedOut;
}

void CollabServerCore::CloseAll()
{
    m_connections.clear();
    m_loggedIn.clear();
    // No connection is left to log out one by one, so the logged-in list is emptied directly.
    m_throttle.ForgetChecks();
}

void CollabServerCore::Receive(ConnectionId id, std::string_view bytes)
{
    const auto found = m_connections.find(id);
    if (found != m_connections.end())
        found->second.framer.Append(bytes);
}

// A pending login blocks the framer: until that login's answer is taken, no further message is
// read from this connection.
std::optional<ServerStep> CollabServerCore::Next(ConnectionId id, CollabTime now)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return std::nullopt;
    Connection& connection = found->second;
    if (connection.login) {
        if (!connection.login->answer)
            return std::nullopt;
        ServerStep step = std::move(*connection.login->answer);
        // Clearing the login lets the next call read the framer again.
        connection.login.reset();
        connection.lastActivity = now;
        return step;
    }
    const std::optional<CollabMessage> message = connection.framer.Next();
    if (!message)
        return std::nullopt;
    connection.lastActivity = now;
    if (const auto* login = std::get_if<LoginRequest>(&*message)) {
        // NextTurn runs before the login is stored, so it never sees this connection's own login.
        // The empty step counts as handled; the next call returns nothing until Decide fills the
        // answer.
        connection.login.emplace(*login, NextTurn(connection.address, login->user), m_nextOrder++);
        return ServerStep{};
    }
    // Requests other than a login are answered only once one was accepted here.
    if (!connection.user)
        return ServerStep{};
    // The exam is fetched anew for each request, so replies follow the exam currently served.
    if (std::holds_alternative<InfoRequest>(*message))
        return InfoStep(m_exam());
    if (std::holds_alternative<ResultRequest>(*message))
        return m_resultReplies.Step(m_exam().resultFile);
    return ServerStep{};
}

bool CollabServerCore::AwaitingLogin(ConnectionId id) const
{
    const auto found = m_connections.find(id);
    return found != m_connections.end() && found->second.login;
}

LoginWork CollabServerCore::Advance(CollabTime now)
{
    LoginWork work;
    // The choice is made again after each login taken, because taking one changes which logins
    // still wait and how many checks are running. Each taken login gains a ticket or an answer, so
    // NextWaitingLogin skips it and the loop ends.
    for (auto next = NextWaitingLogin(now); next != m_connections.end(); next = NextWaitingLogin(now)) {
        Connection& connection = next->second;
        PendingLogin& login = *connection.login;
        // Logins arriving later get turns after this one through NextTurn.
        m_turnTaken = std::max(m_turnTaken, login.turn);
        const auto account = m_accounts.find(login.request.user);
        if (account == m_accounts.end()) {
            Decide(connection, LoginResult::NoSuchAccount, now);
        } else if (IsLoggedIn(login.request.user)) {
            Decide(connection, LoginResult::AlreadyLoggedIn, now);
        } else {
            login.ticket = m_nextTicket++;
            login.stored = account->second;
            m_throttle.CheckStarted(connection.address, *login.ticket);
            work.checks.push_back({*login.ticket, login.stored, login.request.password});
            // A login with a check out gets its answer from Answer, not here.
            continue;
        }
        // These connections hold an answer ready; the caller serves them so Next hands it out.
        work.answered.push_back(next->first);
    }
    return work;
}

std::optional<ConnectionId> CollabServerCore::Answer(const PasswordVerdict& verdict, CollabTime now)
{
    // Ends the check at the throttle and gives back its address. Nothing is done for a ticket the
    // throttle does not hold.
    const std::optional<std::string> address = m_throttle.CheckEnded(verdict.ticket);
    if (!address)
        return std::nullopt;
    const auto found = std::ranges::find_if(m_connections, [&](const auto& entry) {
        return entry.second.login && entry.second.login->ticket == verdict.ticket;
    });
    if (found == m_connections.end()) {
        // The connection went while its password was checked: a wrong guess still counts for its address.
        if (!verdict.matches)
            m_throttle.Failed(*address, now);
        return std::nullopt;
    }
    Connection& connection = found->second;
    PendingLogin& login = *connection.login;
    const auto account = m_accounts.find(login.request.user);
    if (account == m_accounts.end() || account->second != login.stored) {
        // The server was started again with other accounts meanwhile: the login is decided on those.
        login.ticket.reset();
        return std::nullopt;
    }
    // With more than one check out at a time, another connection may have logged in with the account
    // while this one's password was checked.
    if (IsLoggedIn(login.request.user))
        Decide(connection, LoginResult::AlreadyLoggedIn, now);
    else
        Decide(connection, verdict.matches ? LoginResult::Accepted : LoginResult::WrongPassword, now);
    // The caller serves this connection, and Next then hands out the answer that Decide stored.
    return found->first;
}

std::vector<ConnectionId> CollabServerCore::Silent(CollabTime now) const
{
    std::vector<ConnectionId> silent;
    for (const auto& [id, connection] : m_connections) {
        // Logged-in connections and pending logins are never closed for silence. With a 10 s limit
        // and activity at t=0, the connection is silent from t=10 s on, because the check is `>=`.
        if (Idle(connection) && now - connection.lastActivity >= m_limits.silence)
            silent.push_back(id);
    }
    return silent;
}

std::optional<CollabTime> CollabServerCore::NextDeadline() const
{
    std::optional<CollabTime> deadline;
    // Keeps the earliest of all the times considered.
    auto consider = [&](CollabTime time) { deadline = deadline ? std::min(*deadline, time) : time; };
    for (const auto& [id, connection] : m_connections) {
        if (Idle(connection))
            consider(connection.lastActivity + m_limits.silence);
        else if (connection.login && !connection.login->ticket && !connection.login->answer
                 && !m_throttle.Checking(connection.address)) {
            // A waiting login on an address that is not checking moves on only when the address's
            // wait ends. That end is made a deadline so that logins advance again without the peer
            // sending anything.
            if (const std::optional<CollabTime> end = m_throttle.WaitEnd(connection.address))
                consider(*end);
        }
    }
    return deadline;
}

bool CollabServerCore::IsLoggedIn(const std::string& user) const
{
    // A linear search, since the list holds at most one name per connection.
    return std::ranges::find(m_loggedIn, user) != m_loggedIn.end();
}

bool CollabServerCore::Idle(const Connection& connection) const
{
    return !connection.user && !connection.login;
}

// Mirrors Advance: only logins that would reach the checker are held back while it is busy. Those
// decided on the spot still pass.
bool CollabServerCore::NeedsCheck(const PendingLogin& login) const
{
    return m_accounts.contains(login.request.user) && !IsLoggedIn(login.request.user);
}

bool CollabServerCore::InLine(const std::string& address, const std::string& user, const Connection& other)
{
    return other.login && (other.address == address || other.login->request.user == user);
}

bool CollabServerCore::KeepsPlace(const Connection& connection, CollabTime now) const
{
    if (connection.user)
        return true;
    // A connection neither logged in nor logging in never keeps its place. Any refused login from
    // its address also removes the protection.
    if (!connection.login || m_throttle.RefusedLogins(connection.address, now) > 0)
        return false;
    const PendingLogin& login = *connection.login;
    // The connection's own login matches InLine, but its order is not below itself, so only
    // earlier logins in either line count.
    return std::ranges::none_of(m_connections, [&](const auto& entry) {
        return InLine(connection.address, login.request.user, entry.second)
            && entry.second.login->order < login.order;
    });
}

std::optional<ConnectionId> CollabServerCore::PlaceToFree(CollabTime now) const
{
    std::optional<ConnectionId> chosen;
    std::pair<int, CollabTime> chosenRank; // refused logins of its address, negated; its last activity
    for (const auto& [id, connection] : m_connections) {
        if (KeepsPlace(connection, now))
            continue;
        // Negating puts more refused logins first, and ties go to the oldest activity. For
        // example, (-2, t5) beats (0, t1).
        const std::pair rank(-m_throttle.RefusedLogins(connection.address, now), connection.lastActivity);
        if (!chosen || rank < chosenRank) {
            chosen = id;
            chosenRank = rank;
        }
    }
    return chosen;
}

std::uint64_t CollabServerCore::NextTurn(const std::string& address, const std::string& user) const
{
    // Example: with m_turnTaken 4 and one login in line at turn 6, the result is 7. With none in
    // line, it is 5.
    std::uint64_t turn = m_turnTaken;
    for (const auto& [id, connection] : m_connections) {
        if (InLine(address, user, connection))
            turn = std::max(turn, connection.login->turn);
    }
    return turn + 1;
}

std::map<ConnectionId, CollabServerCore::Connection>::iterator CollabServerCore::NextWaitingLogin(CollabTime now)
{
    using Iterator = std::map<ConnectionId, Connection>::iterator;
    // An address's logins are taken in the order they came.
    std::map<std::string_view, Iterator> earliest;
    // The keys view addresses stored in m_connections, which is not changed while the map is in
    // use.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        const std::optional<PendingLogin>& login = it->second.login;
        if (!login || login->ticket || login->answer)
            continue;
        const auto [head, added] = earliest.try_emplace(it->second.address, it);
        // Keeps only each address's earliest waiting login, so one address never has two logins
        // taken at once.
        if (!added && login->order < head->second->second.login->order)
            head->second = it;
    }
    const bool checkerFree = m_throttle.ChecksRunning() < kChecksAtOnce;
    auto next = m_connections.end();
    std::tuple<int, std::uint64_t, std::uint64_t> nextRank; // refused logins, turn, order
    for (const auto& entry : earliest) {
        const Iterator it = entry.second;
        const PendingLogin& login = *it->second.login;
        // When the checker is full, only logins that will be decided without a check may go ahead.
        if (!m_throttle.MayCheck(it->second.address, now) || (!checkerFree && NeedsCheck(login)))
            continue;
        // Compares fewer refused logins first, then turn, then order. For example, (0, 3, 9) beats
        // (1, 1, 2).
        const std::tuple rank(m_throttle.RefusedLogins(it->second.address, now), login.turn, login.order);
        if (next == m_connections.end() || rank < nextRank) {
            next = it;
            nextRank = rank;
        }
    }
    return next;
}

void CollabServerCore::Decide(Connection& connection, LoginResult result, CollabTime now)
{
    PendingLogin& login = *connection.login;
    ServerStep step;
    step.reply = ReplyOf(LoginReply{result});
    if (result == LoginResult::Accepted) {
        // A second login on one connection replaces the account it was logged in with.
        LogOut(connection);
        connection.user = login.request.user;
        m_loggedIn.push_back(login.request.user);
        m_throttle.Succeeded(connection.address);
        step.loggedInChanged = true;
    } else if (result != LoginResult::AlreadyLoggedIn) {
        m_throttle.Failed(connection.address, now);
        // AlreadyLoggedIn counts neither for the address nor for the connection. With
        // failuresPerConnection at 3, the third failure closes the connection after its reply.
        step.close = ++connection.failures >= m_limits.logins.failuresPerConnection;
    }
    // Once an answer is set, NextWaitingLogin skips the login and Next hands the answer out.
    login.ticket.reset();
    login.answer = std::move(step);
}

bool CollabServerCore::LogOut(Connection& connection)
{
    if (!connection.user)
        return false;
    // Removes every copy of the name, although IsLoggedIn checks in Advance and Answer keep one
    // login per account.
    std::erase(m_loggedIn, *connection.user);
    connection.user.reset();
    return true;
}

} // namespace qmk
