// Honest clients logging in over 127.0.0.1 while a hundred other loopback addresses flood the server with
// connections, each carrying one wrong password for an account whose password is hashed.
#include "LoopbackServer.h"

#include <atomic>
#include <deque>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFloodAddresses = 100;            // 127.0.0.2 to 127.0.0.101
constexpr auto kFloodInterval = 20ms;           // 50 connections a second between them
constexpr std::size_t kFloodConnectionsKept = 200; // the flood closes its oldest beyond these
constexpr int kHonestLogins = 14;
constexpr auto kHonestInterval = 300ms;

std::string FloodAddress(int connection)
{
    return "127.0.0." + std::to_string(2 + connection % kFloodAddresses);
}

// Opens connections from the flood's addresses in turn, each sending one wrong password for dave, and
// keeps them open: the places they hold are what the flood is after. Every address has been refused once
// before the timed flood starts, as after a flood has run for a while.
class Flood {
public:
    explicit Flood(quint16 port)
        : m_thread([this, port] {
              for (int address = 0; address < kFloodAddresses && !m_stop; ++address) {
                  RawPeer peer(port, RawPeer::Pump{}, FloodAddress(address).c_str());
                  peer.send("00010605nobodywrong");
                  peer.receive(5, 20s);
              }
              m_warm = true;
              std::deque<std::unique_ptr<RawPeer>> open;
              const Clock::time_point start = Clock::now();
              for (int connection = 0; !m_stop; ++connection) {
                  std::this_thread::sleep_until(start + connection * kFloodInterval);
                  open.push_back(std::make_unique<RawPeer>(port, RawPeer::Pump{}, FloodAddress(connection).c_str()));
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

TEST_F(FloodedServer, AcceptsFourInFiveHonestLoginsWhileAHundredAddressesPourWrongOnes)
{
    m_session.StartServer({{"alice", qmk::HashPassword("secret").value()}, {"dave", qmk::HashPassword("pw").value()}},
                          0, QHostAddress(QHostAddress::LocalHost));
    const quint16 port = m_session.ServerPort();
    Flood flood(port);
    ASSERT_TRUE(PumpUntil([&] { return flood.warm(); }, 60s));

    std::atomic<int> accepted = 0;
    std::atomic<bool> done = false;
    std::thread honest([&] {
        const Clock::time_point start = Clock::now();
        for (int login = 0; login < kHonestLogins; ++login) {
            std::this_thread::sleep_until(start + login * kHonestInterval);
            RawPeer peer(port, RawPeer::Pump{}, "127.0.0.1");
            peer.send("00010506alicesecret");
            accepted += peer.receive(5, 30s) == "00010";
        }
        done = true;
    });
    LongestTurn() = {};
    const bool finished = PumpUntil([&] { return done.load(); }, 600s);
    honest.join();
    ASSERT_TRUE(finished);

    std::cout << accepted << " of " << kHonestLogins << " honest logins accepted beside " << flood.connections()
              << " flooding connections; " << LongestTurn().text() << "\n";
    EXPECT_GE(accepted * 5, kHonestLogins * 4);
}

} // namespace
