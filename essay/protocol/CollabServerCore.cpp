// Connections, their logins and the login check.
#include "CollabServerCore.h"

#include "StoredPassword.h"

#include <algorithm>

namespace qmk {

void CollabServerCore::SetAccounts(const std::vector<Account>& accounts)
{
    m_accounts.clear();
    for (const Account& account : accounts)
        m_accounts.emplace(account.user, account.stored);
}

std::optional<ConnectionId> CollabServerCore::Open()
{
    if (m_connections.size() >= kMaxConnections)
        return std::nullopt;
    const ConnectionId id = m_nextId++;
    m_connections.emplace(id, Connection{});
    return id;
}

bool CollabServerCore::Close(ConnectionId id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return false;
    const bool loggedOut = LogOut(found->second);
    m_connections.erase(found);
    return loggedOut;
}

void CollabServerCore::CloseAll()
{
    m_connections.clear();
    m_loggedIn.clear();
}

void CollabServerCore::Receive(ConnectionId id, std::string_view bytes)
{
    const auto found = m_connections.find(id);
    if (found != m_connections.end())
        found->second.framer.Append(bytes);
}

std::optional<ServerStep> CollabServerCore::Next(ConnectionId id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return std::nullopt;
    Connection& connection = found->second;
    const std::optional<CollabMessage> message = connection.framer.Next();
    if (!message)
        return std::nullopt;
    if (const auto* login = std::get_if<LoginRequest>(&*message))
        return Login(connection, *login);
    // Requests other than a login are answered only once one was accepted here.
    if (!connection.user)
        return ServerStep{};
    if (std::holds_alternative<InfoRequest>(*message))
        return InfoStep(m_exam());
    if (std::holds_alternative<ResultRequest>(*message))
        return ResultStep(m_exam().resultFile);
    return ServerStep{};
}

LoginResult CollabServerCore::CheckLogin(const std::string& user, const std::string& password)
{
    const auto account = m_accounts.find(user);
    if (account == m_accounts.end())
        return LoginResult::NoSuchAccount;
    if (std::find(m_loggedIn.begin(), m_loggedIn.end(), user) != m_loggedIn.end())
        return LoginResult::AlreadyLoggedIn;
    if (!PasswordMatches(account->second, password))
        return LoginResult::WrongPassword;
    m_loggedIn.push_back(user);
    return LoginResult::Accepted;
}

ServerStep CollabServerCore::Login(Connection& connection, const LoginRequest& request)
{
    const LoginResult result = CheckLogin(request.user, request.password);
    ServerStep step;
    step.reply = Encode(LoginReply{result});
    if (result == LoginResult::Accepted) {
        // A second login on one connection replaces the account it was logged in with.
        LogOut(connection);
        connection.user = request.user;
        step.loggedInChanged = true;
    }
    return step;
}

bool CollabServerCore::LogOut(Connection& connection)
{
    if (!connection.user)
        return false;
    std::erase(m_loggedIn, *connection.user);
    connection.user.reset();
    return true;
}

} // namespace qmk
