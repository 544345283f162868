// The collaboration server's rules: accounts, who is logged in on which connection, and the replies.
#pragma once

#include "AccountFile.h"
#include "CollabFramer.h"
#include "LoginThrottle.h"
#include "PasswordChecker.h"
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

// A connection that has not completed a message for this long is closed, unless it is logged in or
// waiting for the answer to its login.
inline constexpr std::chrono::milliseconds kSilenceLimit = std::chrono::seconds(10);

struct CollabServerLimits {
    std::chrono::milliseconds silence = kSilenceLimit;
    LoginLimits logins;
};

// A connection taken in, and the connection that had to give up its place for it, if one did.
struct Admission {
    ConnectionId id = 0;
    std::optional<ConnectionId> displaced;
};

// Logins that moved on: passwords to check, and connections whose login was answered without a check.
struct LoginWork {
    std::vector<PasswordCheck> checks;
    std::vector<ConnectionId> answered;
};

// Knows no sockets and no threads: the endpoints hand it each connection's bytes and the time, write what
// it answers, run the password checks it asks for and bring back their verdicts. Requests other than a
// login are answered only on a logged-in connection; a code it does not know is dropped without a reply
// or a log line. A connection's messages are taken one at a time: after a login nothing more is taken
// from it until that login is answered.
class CollabServerCore {
public:
    static constexpr std::size_t kMaxConnections = 32;

    explicit CollabServerCore(std::function<ServedExam()> exam, const CollabServerLimits& limits = {})
        : m_exam(std::move(exam)), m_limits(limits), m_throttle(limits.logins)
    {
    }

    // The account table, from the top of the list; of repeated user names the first wins.
    void SetAccounts(const std::vector<Account>& accounts);

    // A new connection from the address. When every place is taken, the connection silent longest of
    // those not logged in gives up its place; nothing when all are logged in.
    std::optional<Admission> Open(const std::string& address, CollabTime now);
    // The connection is gone; its account is logged out. True when the logged-in list changed.
    bool Close(ConnectionId id);
    // Forgets every connection, every login and the checks under way.
    void CloseAll();
    std::size_t OpenConnections() const { return m_connections.size(); }

    void Receive(ConnectionId id, std::string_view bytes);
    // Handles the connection's next complete message, or hands out the answer to its login; nothing
    // while no message is complete or its login is not answered yet.
    std::optional<ServerStep> Next(ConnectionId id, CollabTime now);
    // A login of the connection waits for its answer; its further bytes wait with it.
    bool AwaitingLogin(ConnectionId id) const;

    // Moves waiting logins on as far as their addresses allow. A login is decided on the spot when its
    // account does not exist (1) or is logged in (3); otherwise its password is to be checked.
    LoginWork Advance(CollabTime now);
    // Takes the verdict of a check: the connection whose login it answered, or nothing when that
    // connection or the whole server went meanwhile.
    std::optional<ConnectionId> Answer(const PasswordVerdict& verdict, CollabTime now);

    // Connections silent for too long, to be closed.
    std::vector<ConnectionId> Silent(CollabTime now) const;
    // The earliest time something is due without a peer doing anything: a silent connection to close or
    // an address's wait to end.
    std::optional<CollabTime> NextDeadline() const;

    // GBK user names in the order their logins were accepted.
    const std::vector<std::string>& LoggedIn() const { return m_loggedIn; }

private:
    struct PendingLogin {
        PendingLogin(LoginRequest request, std::uint64_t order) : request(std::move(request)), order(order) {}

        LoginRequest request;
        std::uint64_t order;               // logins of one address are taken in the order they came
        std::optional<CheckTicket> ticket; // while its password is being checked
        std::string stored;                // what the password is checked against
        std::optional<ServerStep> answer;  // once decided
    };
    struct Connection {
        CollabFramer framer{CollabReader::Server};
        std::string address;
        CollabTime lastActivity;         // accepted, last message completed or last login answered
        std::optional<std::string> user; // set once a login was accepted here
        std::optional<PendingLogin> login;
        int failures = 0;
    };

    bool IsLoggedIn(const std::string& user) const;
    bool Idle(const Connection& connection) const;
    // The login waiting longest whose address may have it checked now.
    std::map<ConnectionId, Connection>::iterator NextWaitingLogin(CollabTime now);
    void Decide(Connection& connection, LoginResult result, CollabTime now);
    bool LogOut(Connection& connection);

    std::function<ServedExam()> m_exam;
    CollabServerLimits m_limits;
    AddressThrottle m_throttle;
    std::map<std::string, std::string> m_accounts;
    std::vector<std::string> m_loggedIn;
    std::map<ConnectionId, Connection> m_connections;
    ConnectionId m_nextId = 1;
    std::uint64_t m_nextOrder = 1;
    CheckTicket m_nextTicket = 1;
};

} // namespace qmk
