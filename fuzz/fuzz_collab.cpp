// Feeds the collaboration server's rules and both framers whatever bytes hostile peers may send.
// scripts/fuzz.sh runs it with the dictionary fuzz_collab.dict beside this file.
//
// An input is a run of records: a selector byte, a length byte and that many bytes. The selector's low
// two bits pick one of four peers (two from each of two addresses), the next two what happens: bytes
// received on the peer's connection, opened first if need be (0 and 1), or the connection closed (2);
// with 3, peer 0 stands for every connection dropped as by the stop command, and peers 1 to 3 for a
// newcomer that sends the bytes once and nothing more, peers 1 and 2 from an address of their own and
// peer 3 from one never seen before. The high four bits are the seconds that pass before it. A password
// check takes time: the one handed out is answered when time passes, and every check at the end. Besides
// the sanitizers, the target checks what must hold whatever arrives: every reply is one whole message a
// client can read, each logged-in account has one connection of its own, the server and the peers agree
// on which connections are open, no more checks are out than the server hands out at once, a newcomer
// displaces neither a logged-in connection nor a login under way from an address with no refused login
// that no earlier login for its account or from its address precedes, and what a framer keeps buffered
// stays within one message.
#include "CollabFramer.h"
#include "CollabServerCore.h"
#include "StoredPassword.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>

namespace {

constexpr std::size_t kPeers = 4;
constexpr std::size_t kLongestRequest = 8 + 2 * qmk::kMaxTextField;

std::filesystem::path g_resultFile;

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void CheckReply(const std::string& reply)
{
    Check(reply.size() <= qmk::kResultReplyHeader + qmk::kMaxResultPayload, "a reply longer than the longest message");
    qmk::CollabFramer client(qmk::CollabReader::Client);
    client.Append(reply);
    Check(client.Next().has_value(), "a reply a client cannot read");
    Check(client.Buffered() == 0, "a reply with bytes after its message");
}

const std::string& PeerAddress(std::size_t peer)
{
    static const std::string kAddresses[] = {"10.0.0.1", "10.0.0.2"};
    return kAddresses[peer / 2];
}

std::string NewcomerAddress(std::size_t peer, int newcomer)
{
    constexpr std::size_t kFreshAddressPeer = 3;
    if (peer == kFreshAddressPeer)
        return "10.1." + std::to_string(newcomer / 250) + "." + std::to_string(newcomer % 250);
    return "10.0.1." + std::to_string(peer);
}

// A login the server has taken from a connection and not answered yet.
struct LoginUnderWay {
    std::string user;
    std::uint64_t order = 0; // logins are numbered as the server takes them
};

// A connection as its peer sees it.
struct Connection {
    std::string address;
    bool loggedIn = false; // the server accepted a login on it
    qmk::CollabFramer asServer{qmk::CollabReader::Server};
    qmk::CollabFramer asClient{qmk::CollabReader::Client};
    qmk::CollabFramer taken{qmk::CollabReader::Server}; // advanced as the server advances its own
    std::optional<LoginUnderWay> login;
};

class Peers {
public:
    // Plain passwords as older files hold them, and a hashed-looking one the library cannot take.
    Peers() { m_server.SetAccounts({{"alice", "secret"}, {"bob", "pw"}, {"carol", "$y$notavalidsettingatall"}}); }

    void Pass(std::chrono::seconds time)
    {
        m_now += time;
        if (time.count() > 0) {
            AnswerChecks();
            Settle();
        }
        for (const qmk::ConnectionId id : m_server.Silent(m_now)) {
            Check(m_open.contains(id), "a silent connection nobody opened");
            Close(id);
        }
    }

    void Receive(std::size_t peer, std::string_view bytes)
    {
        if (!m_slots[peer])
            m_slots[peer] = Open(PeerAddress(peer));
        if (m_slots[peer])
            Deliver(*m_slots[peer], bytes);
    }
    void HangUp(std::size_t peer)
    {
        if (m_slots[peer])
            Close(*m_slots[peer]);
    }
    void Newcomer(std::size_t peer, std::string_view bytes)
    {
        if (const std::optional<qmk::ConnectionId> id = Open(NewcomerAddress(peer, m_newcomers++)))
            Deliver(*id, bytes);
    }
    void Stop()
    {
        for (const auto& [id, connection] : m_open) {
            if (m_server.AwaitingLogin(id))
                m_doubtful.insert(connection.address);
        }
        m_server.CloseAll();
        m_open.clear();
        m_slots = {};
        // The check in hand still ends; its verdict finds nobody to answer.
        m_forgotten.insert(m_forgotten.end(), m_out.begin(), m_out.end());
        m_out.clear();
    }

    // Runs every check the server asks for, as the checking thread would given the time.
    void Finish()
    {
        while (!m_out.empty() || !m_forgotten.empty()) {
            AnswerChecks();
            Settle();
        }
    }

    // Takes every step each connection has ready, and checks what must hold between records.
    void Settle()
    {
        for (bool moved = true; moved;) {
            const qmk::LoginWork work = m_server.Advance(m_now);
            m_out.insert(m_out.end(), work.checks.begin(), work.checks.end());
            Check(m_out.size() <= qmk::CollabServerCore::kChecksAtOnce, "more checks out than handed out at once");
            moved = false;
            for (auto it = m_open.begin(); it != m_open.end();) {
                const qmk::ConnectionId id = (it++)->first;
                for (;;) {
                    const bool answering = m_server.AwaitingLogin(id);
                    const std::optional<qmk::ServerStep> step = m_server.Next(id, m_now);
                    Took(m_open.at(id), answering, step.has_value());
                    if (!step)
                        break;
                    moved = true;
                    if (step->reply)
                        TakeReply(id, *step->reply);
                    if (step->close) {
                        Close(id);
                        break;
                    }
                }
            }
        }
        Check(m_server.OpenConnections() == m_open.size(), "the server and its peers disagree on connections");
        const auto& users = m_server.LoggedIn();
        Check(std::set<std::string>(users.begin(), users.end()).size() == users.size(), "an account logged in twice");
        Check(static_cast<std::size_t>(std::ranges::count_if(m_open, [](const auto& open) {
                  return open.second.loggedIn;
              })) == users.size(),
              "logged-in accounts and connections differ");
    }

private:
    // Mirrors the server's step on the connection: with a login under way the server answers it once
    // it can, otherwise it looks for the next message, as the connection's copy of its framer does.
    void Took(Connection& connection, bool answering, bool stepped)
    {
        if (answering) {
            if (stepped)
                connection.login.reset();
            return;
        }
        const std::optional<qmk::CollabMessage> message = connection.taken.Next();
        Check(message.has_value() == stepped, "the server took another message than its framer gives");
        if (!message)
            return;
        if (const auto* login = std::get_if<qmk::LoginRequest>(&*message))
            connection.login = LoginUnderWay{login->user, ++m_loginsTaken};
    }

    // A login under way from an address the server may count no refused login against, with no earlier
    // login under way for its account or from its address.
    bool FirstInLine(const Connection& connection) const
    {
        if (!connection.login || m_doubtful.contains(connection.address))
            return false;
        return std::ranges::none_of(m_open, [&](const auto& open) {
            const std::optional<LoginUnderWay>& other = open.second.login;
            return other && other->order < connection.login->order
                && (open.second.address == connection.address || other->user == connection.login->user);
        });
    }

    std::optional<qmk::ConnectionId> Open(const std::string& address)
    {
        const bool full = m_server.OpenConnections() >= qmk::CollabServerCore::kMaxConnections;
        std::set<qmk::ConnectionId> kept;
        std::set<qmk::ConnectionId> loggedInOrAwaiting;
        for (const auto& [id, connection] : m_open) {
            if (connection.loggedIn || FirstInLine(connection))
                kept.insert(id);
            if (connection.loggedIn || m_server.AwaitingLogin(id))
                loggedInOrAwaiting.insert(id);
        }
        const std::optional<qmk::Admission> admission = m_server.Open(address, m_now);
        if (!admission) {
            Check(full && loggedInOrAwaiting.size() == m_open.size(),
                  "a newcomer refused while a place could be freed");
            return std::nullopt;
        }
        if (admission->displaced) {
            const qmk::ConnectionId displaced = *admission->displaced;
            Check(full, "a connection displaced below the limit");
            Check(m_open.contains(displaced), "a connection displaced that nobody opened");
            Check(!kept.contains(displaced), "a logged-in connection or a login first in its lines displaced");
            Forget(displaced, loggedInOrAwaiting.contains(displaced));
        } else {
            Check(!full, "a connection taken in beyond the limit");
        }
        m_open[admission->id].address = address;
        return admission->id;
    }

    void Deliver(qmk::ConnectionId id, std::string_view bytes)
    {
        m_server.Receive(id, bytes);
        Connection& connection = m_open.at(id);
        connection.taken.Append(bytes);
        for (qmk::CollabFramer* framer : {&connection.asServer, &connection.asClient}) {
            framer->Append(bytes);
            while (framer->Next()) {
            }
        }
        Check(connection.asServer.Buffered() < kLongestRequest, "a server framer keeping more than a request");
        Check(connection.asClient.Buffered() < qmk::kResultReplyHeader + qmk::kMaxResultPayload,
              "a client framer keeping more than a message");
    }

    void TakeReply(qmk::ConnectionId id, const std::string& reply)
    {
        CheckReply(reply);
        Connection& connection = m_open.at(id);
        if (reply == "00010")
            connection.loggedIn = true;
        else if (reply == "00011" || reply == "00012")
            m_doubtful.insert(connection.address);
    }

    void Close(qmk::ConnectionId id)
    {
        Forget(id, m_server.AwaitingLogin(id));
        m_server.Close(id);
    }

    // The peer's side of a connection the server closed, or is about to. A check still out for it may end
    // in a refused login nobody hears of: its address counts as refused from then on.
    void Forget(qmk::ConnectionId id, bool awaitingLogin)
    {
        if (awaitingLogin)
            m_doubtful.insert(m_open.at(id).address);
        m_open.erase(id);
        for (std::optional<qmk::ConnectionId>& slot : m_slots) {
            if (slot == id)
                slot.reset();
        }
    }
    void AnswerChecks()
    {
        std::vector<qmk::PasswordCheck> ended = std::move(m_forgotten);
        ended.insert(ended.end(), m_out.begin(), m_out.end());
        m_forgotten.clear();
        m_out.clear();
        for (const qmk::PasswordCheck& check : ended)
            m_server.Answer({check.ticket, qmk::PasswordMatches(check.stored, check.candidate)}, m_now);
    }

    qmk::CollabServerCore m_server{[] { return qmk::ServedExam{"高一", "数学", g_resultFile}; }};
    qmk::CollabTime m_now{};
    std::map<qmk::ConnectionId, Connection> m_open;
    std::array<std::optional<qmk::ConnectionId>, kPeers> m_slots;
    std::vector<qmk::PasswordCheck> m_out;       // handed out and not answered yet
    std::vector<qmk::PasswordCheck> m_forgotten; // handed out before the stop
    std::set<std::string> m_doubtful;            // addresses that may have a refused login
    std::uint64_t m_loginsTaken = 0;
    int m_newcomers = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_resultFile = std::filesystem::temp_directory_path() / ("collab-fuzz-" + std::to_string(::getpid()) + ".csv");
    std::ofstream(g_resultFile, std::ios::binary) << "考号,姓名,班级,总分,\r\n1001,张三,1,85.0,\r\n";
    std::atexit([] { std::filesystem::remove(g_resultFile); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Peers peers;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t selector = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;

        peers.Pass(std::chrono::seconds(selector >> 4));
        const std::size_t peer = selector % kPeers;
        switch ((selector >> 2) % 4) {
        case 2:
            peers.HangUp(peer);
            break;
        case 3:
            if (peer == 0)
                peers.Stop();
            else
                peers.Newcomer(peer, bytes);
            break;
        default:
            peers.Receive(peer, bytes);
            break;
        }
        peers.Settle();
    }
    peers.Finish();
    return 0;
}
