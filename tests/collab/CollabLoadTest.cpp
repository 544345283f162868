// The server under load over 127.0.0.1: clients on threads of their own log in and fetch while one
// connection pours malformed and truncated messages in; once every place is logged in, one more
// connection is refused.
#include "LoopbackServer.h"

#include <QElapsedTimer>

#include <atomic>
#include <map>
#include <random>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kGoodClients = 31; // with the flooding connection, as many as the server accepts
constexpr int kFloodMessages = 10000;

std::string UserName(int client)
{
    return "user" + std::to_string(client);
}

// Every file below the folder with its size and time of last change.
std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& folder)
{
    std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path()] = {entry.file_size(), entry.last_write_time()};
    }
    return files;
}

// Messages that are cut short, carry codes nobody knows, promise lengths they do not hold, or ask
// before logging in; now and then a login whose account does not exist.
std::string FloodBytes()
{
    static const char* const kCodes[] = {"0001", "0002", "0003", "0004", "0008", "0009", "9999", "00\r\n"};
    std::mt19937 random(20240611);
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    std::string bytes;
    for (int i = 0; i < kFloodMessages; ++i) {
        std::string message = kCodes[pick(8)];
        const int kind = pick(4);
        if (kind == 0)
            message += qmk::TwoDigitLength(pick(100)) + qmk::TwoDigitLength(pick(100));
        else if (kind == 1)
            message += "x" + std::to_string(pick(10)) + "0" + std::to_string(pick(10)) + "nobody";
        for (int n = pick(12); n > 0; --n)
            message += static_cast<char>(pick(256));
        bytes += message.substr(0, static_cast<std::size_t>(pick(static_cast<int>(message.size()) + 1)));
    }
    return bytes;
}

using CollabServerLoad = LoopbackServer;

TEST_F(CollabServerLoad, ServesEveryClientExactlyWhileFloodedAndRefusesOneTooMany)
{
    std::vector<qmk::Account> accounts;
    for (int client = 0; client < kGoodClients; ++client)
        accounts.push_back({UserName(client), "pw" + std::to_string(client)});
    accounts.push_back({"alice", qmk::HashPassword("secret").value()});
    accounts.push_back({"bob", "pw"});
    m_session.StartServer(accounts, 0, QHostAddress(QHostAddress::LocalHost));
    const quint16 port = m_session.ServerPort();
    const auto before = Snapshot(m_dir.path());
    QElapsedTimer elapsed;
    elapsed.start();

    // The connections are made one by one: a backlog of five drops what comes at once, and a dropped
    // handshake is retried only a second or more later.
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int connection = 0; connection <= kGoodClients; ++connection) {
        peers.push_back(std::make_unique<RawPeer>(port));
        ASSERT_TRUE(RunEventsUntil([&] { return m_session.AcceptedConnections() == peers.size(); }));
    }

    std::atomic<int> finished = 0;
    std::vector<std::string> received(kGoodClients);
    std::vector<std::thread> threads;
    for (int client = 0; client < kGoodClients; ++client) {
        threads.emplace_back([&, client] {
            RawPeer& peer = *peers[static_cast<std::size_t>(client)];
            // The last client logs in with the hashed password.
            const bool hashed = client == kGoodClients - 1;
            peer.send(*qmk::Encode(qmk::LoginRequest{hashed ? "alice" : UserName(client),
                                                     hashed ? "secret" : "pw" + std::to_string(client)}));
            std::string& bytes = received[static_cast<std::size_t>(client)];
            bytes = peer.receive(5, 20s);
            peer.send("0004");
            bytes += peer.receive(resultReply().size(), 20s);
            peer.send("0002");
            bytes += peer.receive(infoReply().size(), 20s);
            bytes += peer.receive(1, 200ms);
            ++finished;
        });
    }
    threads.emplace_back([&] {
        peers.back()->send(FloodBytes());
        peers.back()->finishSending();
        ++finished;
    });
    const bool allFinished = RunEventsUntil([&] { return finished == kGoodClients + 1; }, 60s);
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(allFinished);
    for (int client = 0; client < kGoodClients; ++client)
        EXPECT_EQ(received[static_cast<std::size_t>(client)], "00010" + resultReply() + infoReply()) << client;
    // The flooding connection goes once its logins were refused three times, or the server read it to its end.
    EXPECT_TRUE(RunEventsUntil([&] { return m_session.AcceptedConnections() == kGoodClients; }));
    std::cout << "served " << kGoodClients << " clients beside a flooding connection in " << elapsed.elapsed()
              << " ms\n";

    // With the last place logged in as well, a further connection finds none.
    RawPeer last(port);
    last.send("00010302bobpw");
    ASSERT_EQ(last.receive(5), "00010");
    RawPeer oneTooMany(port);
    EXPECT_EQ(oneTooMany.receive(1, 5s), "");
    EXPECT_TRUE(oneTooMany.closedByServer());

    peers.clear();
    EXPECT_TRUE(RunEventsUntil([&] { return m_session.AcceptedConnections() == 1; }));
    EXPECT_TRUE(m_session.IsListening());
    RawPeer after(port);
    after.send(*qmk::Encode(qmk::LoginRequest{UserName(0), "pw0"}));
    EXPECT_EQ(after.receive(5), "00010");
    EXPECT_EQ(Snapshot(m_dir.path()), before);
}

} // namespace
