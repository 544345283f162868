// Feeds the collaboration server's rules and both framers whatever bytes hostile peers may send.
// scripts/fuzz.sh runs it with the dictionary fuzz_collab.dict beside this file.
//
// An input is a run of records: a selector byte, a length byte and that many bytes. The selector's low
// two bits pick one of four connections, the next two what happens on it: bytes received (0 and 1), the
// connection closed and opened again (2), or every connection dropped as by the stop command (3).
// Besides the sanitizers, the target checks what must hold whatever arrives: every reply is one whole
// message a client can read, nobody is logged in twice or without a connection, and what a framer
// keeps buffered stays within one message.
#include "CollabFramer.h"
#include "CollabServerCore.h"

#include <array>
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

void Drain(qmk::CollabServerCore& server, Peer& peer)
{
    while (const auto step = server.Next(*peer.id)) {
        if (step->reply)
            CheckReply(*step->reply);
    }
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
    std::array<Peer, kConnections> peers;

    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t selector = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;

        Peer& peer = peers[selector % kConnections];
        switch ((selector >> 2) % 4) {
        case 2:
            if (peer.id)
                server.Close(*peer.id);
            peer = Peer{};
            break;
        case 3:
            server.CloseAll();
            peers = {};
            break;
        default:
            if (!peer.id)
                peer.id = server.Open();
            Check(peer.id.has_value(), "a connection refused below the limit");
            server.Receive(*peer.id, bytes);
            peer.asServer.Append(bytes);
            peer.asClient.Append(bytes);
            Drain(server, peer);
            break;
        }
        CheckLogins(server);
    }
    return 0;
}
