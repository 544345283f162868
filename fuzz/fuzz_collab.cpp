// Feeds the collaboration server's rules and both framers whatever bytes hostile peers may send.
// scripts/fuzz.sh runs it with the dictionary fuzz_collab.dict beside this file.
//
// An input is a run of records: a selector byte, a length byte and that many bytes. The selector's low
// two bits pick one of four connections (two from each of two addresses), the next two what happens on
// it: bytes received (0 and 1), the connection closed and opened again (2), or every connection dropped
// as by the stop command (3); its high four bits are the seconds that pass before it. Password checks
// are run as soon as the server asks for them. Besides the sanitizers, the target checks what must hold
// whatever arrives: every reply is one whole message a client can read, nobody is logged in twice or
// without a connection, the server and the peers agree on which connections are open, and what a framer
// keeps buffered stays within one message.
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
#include <set>
#include <unistd.h>

namespace {

constexpr std::size_t kConnections = 4;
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
    Check(reply.size() <= qmk::kMaxCollabMessage, "a reply longer than one message");
    qmk::CollabFramer client(qmk::CollabReader::Client);
    client.Append(reply);
    Check(client.Next().has_value(), "a reply a client cannot read");
    Check(client.Buffered() == 0, "a reply with bytes after its message");
}

void CheckLogins(const qmk::CollabServerCore& server)
{
    const auto& users = server.LoggedIn();
    Check(std::set<std::string>(users.begin(), users.end()).size() == users.size(), "an account logged in twice");
    Check(users.size() <= server.OpenConnections(), "a login without a connection");
}

struct Peer {
    std::optional<qmk::ConnectionId> id;
    qmk::CollabFramer asServer{qmk::CollabReader::Server};
    qmk::CollabFramer asClient{qmk::CollabReader::Client};
};

using Peers = std::array<Peer, kConnections>;

const std::string& AddressOf(std::size_t peer)
{
    static const std::string kAddresses[] = {"10.0.0.1", "10.0.0.2"};
    return kAddresses[peer / 2];
}

void CheckOpen(const qmk::CollabServerCore& server, const Peers& peers)
{
    const auto open = std::count_if(peers.begin(), peers.end(), [](const Peer& peer) { return peer.id.has_value(); });
    Check(server.OpenConnections() == static_cast<std::size_t>(open),
          "the server and its peers disagree on connections");
}

void Close(qmk::CollabServerCore& server, Peer& peer)
{
    if (peer.id)
        server.Close(*peer.id);
    peer = Peer{};
}

// Runs the checks the server asks for on the spot and takes every step each connection has ready.
void Settle(qmk::CollabServerCore& server, Peers& peers, qmk::CollabTime now)
{
    for (bool moved = true; moved;) {
        const qmk::LoginWork work = server.Advance(now);
        for (const qmk::PasswordCheck& check : work.checks)
            server.Answer({check.ticket, qmk::PasswordMatches(check.stored, check.candidate)}, now);
        moved = !work.checks.empty();
        for (Peer& peer : peers) {
            while (peer.id) {
                const std::optional<qmk::ServerStep> step = server.Next(*peer.id, now);
                if (!step)
                    break;
                moved = true;
                if (step->reply)
                    CheckReply(*step->reply);
                if (step->close)
                    Close(server, peer);
            }
        }
    }
}

void CheckFramers(Peer& peer)
{
    while (peer.asServer.Next()) {
    }
    Check(peer.asServer.Buffered() < kLongestRequest, "a server framer keeping more than a request");
    while (peer.asClient.Next()) {
    }
    Check(peer.asClient.Buffered() < qmk::kMaxCollabMessage, "a client framer keeping more than a message");
}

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
    qmk::CollabServerCore server([] { return qmk::ServedExam{"高一", "数学", g_resultFile}; });
    // Plain passwords as older files hold them, and a hashed-looking one the library cannot take.
    server.SetAccounts({{"alice", "secret"}, {"bob", "pw"}, {"carol", "$y$notavalidsettingatall"}});
    Peers peers;
    qmk::CollabTime now{};

    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t selector = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;

        now += std::chrono::seconds(selector >> 4);
        for (const qmk::ConnectionId id : server.Silent(now)) {
            const auto silent =
                std::find_if(peers.begin(), peers.end(), [&](const Peer& peer) { return peer.id == id; });
            Check(silent != peers.end(), "a silent connection nobody opened");
            Close(server, *silent);
        }
        const std::size_t index = selector % kConnections;
        Peer& peer = peers[index];
        switch ((selector >> 2) % 4) {
        case 2:
            Close(server, peer);
            break;
        case 3:
            server.CloseAll();
            peers = {};
            break;
        default:
            if (!peer.id) {
                const std::optional<qmk::Admission> admission = server.Open(AddressOf(index), now);
                Check(admission && !admission->displaced, "a connection refused or displacing below the limit");
                peer.id = admission->id;
            }
            server.Receive(*peer.id, bytes);
            peer.asServer.Append(bytes);
            peer.asClient.Append(bytes);
            CheckFramers(peer);
            break;
        }
        Settle(server, peers, now);
        CheckOpen(server, peers);
        CheckLogins(server);
    }
    return 0;
}
