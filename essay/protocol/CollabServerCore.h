// The collaboration server's rules: accounts, who is logged in on which connection, and the replies.
#pragma once

#include "AccountFile.h"
#include "CollabFramer.h"
#include "ServerSteps.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

using ConnectionId = std::uint64_t;

// Knows no sockets: the endpoints hand it each connection's bytes and write what it answers. Requests
// other than a login are answered only on a logged-in connection; a code it does not know is dropped
// without a reply or a log line.
class CollabServerCore {
public:
    static constexpr std::size_t kMaxConnections = 32;

    explicit CollabServerCore(std::function<ServedExam()> exam) : m_exam(std::move(exam)) {}

    // The account table, from the top of the list; of repeated user names the first wins.
    void SetAccounts(const std::vector<Account>& accounts);

    // A new connection, or nothing when kMaxConnections are open already.
    std::optional<ConnectionId> Open();
    // The connection is gone; its account is logged out. True when the logged-in list changed.
    bool Close(ConnectionId id);
    // Forgets every connection and every login.
    void CloseAll();
    std::size_t OpenConnections() const { return m_connections.size(); }

    void Receive(ConnectionId id, std::string_view bytes);
    // Handles the connection's next complete message; nothing while none is complete.
    std::optional<ServerStep> Next(ConnectionId id);

    // The login rule, in this order: no account 1, already logged in 3 (whatever the password), wrong
    // password 2, else the user joins the logged-in list and 0.
    LoginResult CheckLogin(const std::string& user, const std::string& password);

    // GBK user names in the order their logins were accepted.
    const std::vector<std::string>& LoggedIn() const { return m_loggedIn; }

private:
    struct Connection {
        CollabFramer framer{CollabReader::Server};
        std::optional<std::string> user; // set once a login was accepted here
    };

    ServerStep Login(Connection& connection, const LoginRequest& request);
    bool LogOut(Connection& connection);

    std::function<ServedExam()> m_exam;
    std::map<std::string, std::string> m_accounts;
    std::vector<std::string> m_loggedIn;
    std::map<ConnectionId, Connection> m_connections;
    ConnectionId m_nextId = 1;
};

} // namespace qmk
