// The collaboration server's rules: accounts, who is logged in on which connection, and the replies.
#pragma once

#include "AccountFile.h"
#include "CollabFramer.h"
#include "LoginThrottle.h"
#include "PasswordChecker.h"
#include "ResultReplies.h"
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
//
// Logins wait in lines, one per account and one per address. The first login in both its lines from an
// address with no refused login is never cut off by newcomers, and logins take their turns with the
// checking thread line by line, those of addresses with refused ones last. A flood, however many addresses
// it comes from, holds one such place and one turn per account it names, so a login for another account
// gets in and is checked after at most one login of each.
class CollabServerCore {
public:
    static constexpr std::size_t kMaxConnections = 32;
    // Checks handed out at a time. The checker takes them one after another, and a check handed to it can
    // no longer give way to a login that deserves the checking thread first.
    static constexpr std::size_t kChecksAtOnce = 1;

    explicit CollabServerCore(std::function<ServedExam()> exam, const CollabServerLimits& limits = {})
        : m_exam(std::move(exam)), m_limits(limits), m_throttle(limits.logins)
    {
    }

    // The account table, from the top of the list; of repeated user names the first wins.
    void SetAccounts(const std::vector<Account>& accounts);

    // A new connection from the address. When every place is taken, one that may gives up its place: of
    // those from the addresses with the most refused logins, the one silent longest. Logged-in connections
    // keep their places, and so do logins first in their lines from addresses with no refused login;
    // nothing when only such are left.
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

    // Moves waiting logins on as far as their addresses and the checking thread allow. A login is decided
    // on the spot when its account does not exist (1) or is logged in (3); otherwise its password is to be
    // checked. Lines take turns, logins from addresses with fewer refused logins first.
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
        PendingLogin(LoginRequest request, std::uint64_t turn, std::uint64_t order)
            : request(std::move(request)), turn(turn), order(order)
        {
        }

        LoginRequest request;
        std::uint64_t turn;                // one turn each in the lines of its account and its address
        std::uint64_t order;               // the earliest login goes first in its turn and its lines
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
    bool NeedsCheck(const PendingLogin& login) const;
    // Whether the other connection has a login under way in the lines of a login for the user from the
    // address: for the same account or from the same address.
    static bool InLine(const std::string& address, const std::string& user, const Connection& other);
    // Logged in, or a login first in its lines from an address with no refused login.
    bool KeepsPlace(const Connection& connection, CollabTime now) const;
    // The connection to give up its place to a newcomer, if one may.
    std::optional<ConnectionId> PlaceToFree(CollabTime now) const;
    // The turn a login for the user arriving now from the address takes: after those taken up and after
    // every login under way in its lines.
    std::uint64_t NextTurn(const std::string& address, const std::string& user) const;
    // Of the earliest waiting login of each address that may have one taken up now, the one from the
    // address with the fewest refused logins, in the earliest turn.
    std::map<ConnectionId, Connection>::iterator NextWaitingLogin(CollabTime now);
    void Decide(Connection& connection, LoginResult result, CollabTime now);
    bool LogOut(Connection& connection);

    std::function<ServedExam()> m_exam;
    ResultReplies m_resultReplies;
    CollabServerLimits m_limits;
    AddressThrottle m_throttle;
    std::map<std::string, std::string> m_accounts;
    std::vector<std::string> m_loggedIn;
    std::map<ConnectionId, Connection> m_connections;
    ConnectionId m_nextId = 1;
    std::uint64_t m_nextOrder = 1;
    std::uint64_t m_turnTaken = 0; // the latest turn a login was taken up in
    CheckTicket m_nextTicket = 1;
};

} // namespace qmk
