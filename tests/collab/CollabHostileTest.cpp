// Peers that try to freeze or fill the server over 127.0.0.1: floods of wrong logins, silent connections,
// and connections or servers that go while a password is being checked. The server's event loop runs on
// this thread and must never stall; the peers run on threads of their own.
#include "LoopbackServer.h"

#include <atomic>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The most work one turn of the server's event loop may do, whatever its peers send.
constexpr auto kLongestTurn = 100ms;

std::chrono::milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

std::string Repeated(std::string_view message, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += message;
    return bytes;
}

// A client on a thread of its own that connects, sends one login and waits for its reply.
class HonestLogin {
public:
    HonestLogin(quint16 port, std::string login)
        : m_thread([this, port, login] {
              RawPeer peer(port);
              const Clock::time_point start = Clock::now();
              peer.send(login);
              m_reply = peer.receive(5, 25s);
              m_took = Since(start);
              m_done = true;
          })
    {
    }
    ~HonestLogin() { m_thread.join(); }

    bool done() const { return m_done; }
    const std::string& reply() const { return m_reply; }
    std::chrono::milliseconds took() const { return m_took; }

private:
    std::string m_reply;
    std::chrono::milliseconds m_took{0};
    std::atomic<bool> m_done = false;
    std::thread m_thread; // last: it starts once the members it writes exist
};

using HostileServer = LoopbackServer;

TEST_F(HostileServer, AnswersAnHonestLoginPromptlyWhileAPeerPoursWrongOnes)
{
    RawPeer flooder(m_session.ServerPort());
    ASSERT_TRUE(RunEventsUntil([this] { return m_session.AcceptedConnections() == 1; }));
    LongestTurn() = {};

    std::string floodReplies;
    std::atomic<bool> floodDone = false;
    std::thread flood([&] {
        flooder.send(Repeated("00010505alicewrong", 256));
        floodReplies = flooder.receive(256 * 5, 20s);
        floodDone = true;
    });
    std::this_thread::sleep_for(50ms);
    HonestLogin honest(m_session.ServerPort(), "00010302bobpw");
    const bool finished = RunEventsUntil([&] { return floodDone && honest.done(); }, 30s);
    flood.join();
    ASSERT_TRUE(finished);

    std::cout << "256 wrong logins in one write: honest login in " << honest.took().count() << " ms, "
              << LongestTurn().text() << "\n";
    EXPECT_EQ(honest.reply(), "00010");
    EXPECT_LT(honest.took(), 2s);
    EXPECT_LT(LongestTurn().work, kLongestTurn);
    // Three refusals close the connection; the logins after them are never looked at.
    EXPECT_EQ(floodReplies, "00012" "00012" "00012");
    EXPECT_TRUE(flooder.closedByServer());
}

TEST_F(HostileServer, LetsAnHonestClientInPastFortySilentConnections)
{
    auto member = connect();
    member->send("00010302bobpw");
    ASSERT_EQ(member->receive(5), "00010");
    LongestTurn() = {};

    std::vector<std::unique_ptr<RawPeer>> silent;
    for (std::size_t count = 1; count <= 40; ++count) {
        silent.push_back(std::make_unique<RawPeer>(m_session.ServerPort()));
        const std::size_t places = std::min<std::size_t>(count + 1, qmk::CollabServerCore::kMaxConnections);
        ASSERT_TRUE(RunEventsUntil([&] { return m_session.AcceptedConnections() == places; }));
        RunEventsFor(5ms);
    }
    HonestLogin honest(m_session.ServerPort(), "00010506alicesecret");
    ASSERT_TRUE(RunEventsUntil([&] { return honest.done(); }, 30s));

    std::cout << "40 silent connections: honest login in " << honest.took().count() << " ms, "
              << LongestTurn().text() << "\n";
    EXPECT_EQ(honest.reply(), "00010");
    EXPECT_LT(honest.took(), 20s);
    EXPECT_LT(LongestTurn().work, kLongestTurn);
    // The longest silent gave up their places; the logged-in client kept its own.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(silent[i]->receive(1, 1s), "") << i;
        EXPECT_TRUE(silent[i]->closedByServer()) << i;
    }
    EXPECT_TRUE(silent.back()->silentFor(50ms));
    EXPECT_FALSE(silent.back()->closedByServer());
    member->send("0002");
    EXPECT_EQ(member->receive(infoReply().size()), infoReply());
}

TEST_F(HostileServer, DropsTheVerdictOfALoginWhoseConnectionOrServerWent)
{
    // The connection goes while alice's password is checked: she is not logged in, and may log in later.
    connect()->send("00010506alicesecret");
    RunEventsFor(500ms);
    EXPECT_TRUE(m_session.LoggedInAccounts().empty());

    // bob's login is answered and alice's taken up in one turn of the loop: once bob's answer is in,
    // alice's password is being checked.
    const std::string bobThenAlice = "00010302bobpw00010506alicesecret";
    auto stopped = connect();
    stopped->send(bobThenAlice);
    ASSERT_EQ(stopped->receive(5), "00010");
    m_session.Stop();
    EXPECT_EQ(stopped->receive(5, 30s), "");
    EXPECT_TRUE(stopped->closedByServer());
    EXPECT_TRUE(m_session.LoggedInAccounts().empty());

    start();
    auto peer = connect();
    peer->send("00010506alicesecret");
    EXPECT_EQ(peer->receive(5), "00010");

    // A session that ends while a check runs closes the connection unanswered, waits for the check and
    // hears nothing more of it.
    std::unique_ptr<RawPeer> last;
    {
        qmk::CollabSession ending([] { return qmk::ServedExam{}; });
        ending.StartServer({{"alice", qmk::HashPassword("secret").value()}, {"bob", "pw"}}, 0,
                           QHostAddress(QHostAddress::LocalHost));
        last = std::make_unique<RawPeer>(ending.ServerPort());
        last->send(bobThenAlice);
        ASSERT_EQ(last->receive(5), "00010");
    }
    EXPECT_EQ(last->receive(5, 30s), "");
    EXPECT_TRUE(last->closedByServer());
}

TEST_F(HostileServer, KeepsTheLatestLogLinesWhileALoggedInPeerAsksWithoutEnd)
{
    std::filesystem::remove(kResultFile);
    auto member = connect();
    member->send("00010302bobpw");
    ASSERT_EQ(member->receive(5), "00010");
    const qsizetype requests = 3 * qmk::kMaxLogLines;
    member->send(Repeated("0004", static_cast<int>(requests)) + "0002");
    // Requests are answered in order: once the information comes, every result request was handled.
    ASSERT_EQ(member->receive(infoReply().size(), 60s), infoReply());
    EXPECT_EQ(m_session.LogLines().size(), qmk::kMaxLogLines);
    EXPECT_EQ(m_session.LogLines().back(), "结果文件【data/高一/result.csv】无法读取，未发送");
}

class ShortLimits : public LoopbackServer {
protected:
    static constexpr auto kSilence = 300ms;
    static constexpr auto kFirstWait = 400ms;

    ShortLimits() : LoopbackServer(Limits()) {}

    static qmk::CollabServerLimits Limits()
    {
        qmk::CollabServerLimits limits;
        limits.silence = kSilence;
        limits.logins.firstWait = kFirstWait;
        return limits;
    }
};

TEST_F(ShortLimits, ClosesConnectionsSilentTooLongButNotALoggedInOne)
{
    // Taken before the connections are made, so none can have been silent for longer than this.
    const Clock::time_point start = Clock::now();
    auto silent = connect();
    auto partial = connect();
    partial->send("00010506al");
    auto member = connect();
    member->send("00010302bobpw");
    ASSERT_EQ(member->receive(5), "00010");

    for (RawPeer* peer : {silent.get(), partial.get()}) {
        EXPECT_EQ(peer->receive(1, 30s), "");
        EXPECT_TRUE(peer->closedByServer());
    }
    EXPECT_GE(Since(start), kSilence);

    RunEventsFor(2 * kSilence);
    member->send("0002");
    EXPECT_EQ(member->receive(infoReply().size()), infoReply());
}

TEST_F(ShortLimits, MakesAnAddressThatKeepsFailingWait)
{
    auto first = connect();
    first->send(Repeated("00010505alicewrong", 3));
    EXPECT_EQ(first->receive(15), "00012" "00012" "00012");
    auto second = connect();
    // Taken before the fifth failure, so the wait after it ends no earlier than this plus the wait.
    const Clock::time_point start = Clock::now();
    second->send(Repeated("00010505alicewrong", 2));
    EXPECT_EQ(second->receive(10), "00012" "00012");

    // The address has failed five times: its next login waits, however right, and the loop goes on.
    LongestTurn() = {};
    second->send("00010302bobpw");
    EXPECT_EQ(second->receive(5, 30s), "00010");
    EXPECT_GE(Since(start), kFirstWait);
    EXPECT_LT(LongestTurn().work, kLongestTurn);
}

} // namespace
