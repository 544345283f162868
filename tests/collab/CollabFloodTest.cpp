// Honest clients logging in over 127.0.0.1 while other loopback addresses flood the server with
// connections, each carrying one wrong password for an account whose password is hashed: addresses
// refused before, or addresses the server has never heard from.
#include "LoopbackServer.h"

#include <atomic>
#include <deque>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kFloodInterval = 20ms;              // 50 connections a second
constexpr std::size_t kFloodConnectionsKept = 200; // the flood closes its oldest beyond these
constexpr int kHonestLogins = 14;
constexpr auto kHonestInterval = 300ms;

enum class FloodAddresses {
    RefusedBefore, // 100 addresses taking turns, each refused once before the timed flood, as after a
                   // flood has run for a while
    Fresh,         // a new address for every connection, none refused before its own login
};

constexpr int kRefusedAddresses = 100; // 127.0.0.2 to 127.0.0.101

std::string FloodAddress(FloodAddresses kind, int connection)
{
    if (kind == FloodAddresses::RefusedBefore)
        return "127.0.0." + std::to_string(2 + connection % kRefusedAddresses);
    return "127.1." + std::to_string(connection / 250) + "." + std::to_string(1 + connection % 250);
}

// Opens connections from the flood's addresses, each sending one wrong password for dave, and keeps them
// open: the places they hold are what the flood is after.
class Flood {
public:
    Flood(quint16 port, FloodAddresses kind)
        : m_thread([this, port, kind] {
              if (kind == FloodAddresses::RefusedBefore) {
                  for (int address = 0; address < kRefusedAddresses && !m_stop; ++address) {
                      RawPeer peer(port, FloodAddress(kind, address).c_str());
                      peer.send("00010605nobodywrong");
                      peer.receive(5, 20s);
                  }
              }
              m_warm = true;
              std::deque<std::unique_ptr<RawPeer>> open;
              const Clock::time_point start = Clock::now();
              for (int connection = 0; !m_stop; ++connection) {
                  std::this_thread::sleep_until(start + connection * kFloodInterval);
                  open.push_back(std::make_unique<RawPeer>(port, FloodAddress(kind, connection).c_str()));
                  open.back()->send("00010405davewrong");
                  if (open.size() > kFloodConnectionsKept)
                      open.pop_front();
                  ++m_connections;
              }
          })
    {
    }
    ~Flood()
    {
        m_stop = true;
        m_thread.join();
    }

    bool warm() const { return m_warm; }
    int connections() const { return m_connections; }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_warm = false;
    std::atomic<int> m_connections = 0;
    std::thread m_thread; // last: it starts once the members it uses exist
};

using FloodedServer = LoopbackServer;

TEST_F(FloodedServer, AcceptsFourInFiveHonestLoginsWhateverAddressesTheFloodComesFrom)
{
    for (const FloodAddresses kind : {FloodAddresses::RefusedBefore, FloodAddresses::Fresh}) {
        const char* const name = kind == FloodAddresses::Fresh ? "fresh" : "refused-before";
        m_session.StartServer(
            {{"alice", qmk::HashPassword("secret").value()}, {"dave", qmk::HashPassword("pw").value()}}, 0,
            QHostAddress(QHostAddress::LocalHost));
        const quint16 port = m_session.ServerPort();
        Flood flood(port, kind);
        ASSERT_TRUE(RunEventsUntil([&] { return flood.warm(); }, 60s)) << name;

        std::atomic<int> accepted = 0;
        std::atomic<bool> done = false;
        std::thread honest([&] {
            const Clock::time_point start = Clock::now();
            for (int login = 0; login < kHonestLogins; ++login) {
                std::this_thread::sleep_until(start + login * kHonestInterval);
                RawPeer peer(port, "127.0.0.1");
                peer.send("00010506alicesecret");
                accepted += peer.receive(5, 30s) == "00010";
            }
            done = true;
        });
        LongestTurn() = {};
        const bool finished = RunEventsUntil([&] { return done.load(); }, 600s);
        honest.join();
        ASSERT_TRUE(finished) << name;

        std::cout << accepted << " of " << kHonestLogins << " honest logins accepted beside " << flood.connections()
                  << " flooding connections from " << name << " addresses; " << LongestTurn().text() << "\n";
        EXPECT_GE(accepted * 5, kHonestLogins * 4) << name;
        m_session.Stop();
    }
}

} // namespace
