// The real server over 127.0.0.1, spoken to with byte-exact messages.
#include "LoopbackServer.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

using CollabServerLoopback = LoopbackServer;

TEST_F(CollabServerLoopback, AnswersNoRequestBeforeALogin)
{
    auto peer = connect();
    peer->send("0004");
    peer->send("0002");
    // Requests sent before any login draw no reply, so 300 ms pass with nothing arriving.
    EXPECT_TRUE(peer->silentFor(300ms));
}

TEST_F(CollabServerLoopback, AnswersLoginsInTheOrderOfTheChecks)
{
    // Each step sends a login on one of three connections and expects a five-byte reply ending in
    // 0 for accepted, 1 for no such account, 2 for a wrong password, or 3 for an account logged in
    // on another connection.
    struct Step {
        int connection;
        const char* request;
        const char* reply;
    } const steps[] = {
        {0, "00010505alicXwrong", "00011"},
        {0, "00010505alicewrong", "00012"},
        {0, "00010506alicesecret", "00010"},
        {1, "00010506alicesecret", "00013"},
        {1, "00010505alicewrong", "00013"},
        {2, "00010302bobpw", "00010"},
    };
    std::unique_ptr<RawPeer> peers[3] = {connect(), connect(), connect()};
    // Connection 1 gets 3 even with a wrong password, so the check for a login elsewhere comes
    // before the password check.
    for (const Step& step : steps) {
        peers[step.connection]->send(step.request);
        EXPECT_EQ(peers[step.connection]->receive(5), step.reply) << step.request;
    }
    EXPECT_EQ(m_session.LoggedInAccounts(), (std::vector<std::string>{"alice", "bob"}));
}

TEST_F(CollabServerLoopback, SendsTheExamAndTheExactResultFileWhenLoggedIn)
{
    auto peer = connect();
    peer->send("00010302bobpw");
    ASSERT_EQ(peer->receive(5), "00010");
    peer->send("0002");
    EXPECT_EQ(peer->receive(infoReply().size()), infoReply());
    peer->send("0004");
    EXPECT_EQ(peer->receive(resultReply().size()), resultReply());
    EXPECT_TRUE(peer->silentFor(100ms));
}

TEST_F(CollabServerLoopback, FramesRequestsHoweverTheyArrive)
{
    auto peer = connect();
    // The lengths 05 and 06 promise eleven more bytes but only two arrive, so the server must hold
    // the partial login and answer nothing until the rest comes.
    peer->send("00010506al");
    EXPECT_TRUE(peer->silentFor(50ms));
    peer->send("icesecret");
    EXPECT_EQ(peer->receive(5), "00010");

    // Two requests in one write come back as two replies, in the order they were sent.
    peer->send("00020004");
    EXPECT_EQ(peer->receive(infoReply().size() + resultReply().size()), infoReply() + resultReply());
}

TEST_F(CollabServerLoopback, LogsOutAClientThatDisconnects)
{
    auto first = connect();
    first->send("00010506alicesecret");
    ASSERT_EQ(first->receive(5), "00010");
    // Resetting the peer closes its socket. The wait lets the server notice and log alice out;
    // without it, the second login would get 3.
    first.reset();
    ASSERT_TRUE(RunEventsUntil([this] { return m_session.LoggedInAccounts().empty(); }));

    auto second = connect();
    second->send("00010506alicesecret");
    EXPECT_EQ(second->receive(5), "00010");
}

TEST_F(CollabServerLoopback, SurvivesUnknownAndTruncatedMessages)
{
    auto unknown = connect();
    unknown->send("0009");
    EXPECT_TRUE(unknown->silentFor(100ms));

    auto truncated = connect();
    // After the login code, "99" gives only the user length and the password length is still
    // missing, so the server keeps waiting and replies nothing.
    truncated->send("000199");
    EXPECT_TRUE(truncated->silentFor(100ms));

    auto noDigits = connect();
    // Lengths that are not digits are answered like an unknown account, with 1.
    noDigits->send("0001xx00");
    EXPECT_EQ(noDigits->receive(5), "00011");

    // A peer that answers only in part keeps nobody else waiting.
    auto other = connect();
    other->send("00010302bobpw");
    EXPECT_EQ(other->receive(5), "00010");
    EXPECT_TRUE(m_session.IsListening());
}

TEST_F(CollabServerLoopback, StopClosesEveryConnection)
{
    auto peer = connect();
    peer->send("00010302bobpw");
    ASSERT_EQ(peer->receive(5), "00010");
    // Stop logs everyone out at once and stops listening as well, so the request after it gets no
    // reply and a new connection cannot be made.
    m_session.Stop();
    EXPECT_TRUE(m_session.LoggedInAccounts().empty());
    peer->send("0004");
    EXPECT_EQ(peer->receive(1, 1s), "");
    EXPECT_TRUE(peer->closedByServer());
    EXPECT_FALSE(RawPeer(m_session.ServerPort()).connected());
}

TEST_F(CollabServerLoopback, AnswersEveryRequestOfAPeerThatReadsLate)
{
    // Forty result replies are more than the server keeps waiting for one connection; the rest follow
    // as the peer reads.
    m_dir.write(kResultFile, std::string(30000, 'r'));
    // The expected reply comes from the encoder given the same 30000 bytes, so its header size
    // need not be known here.
    const std::string reply = *qmk::Encode(qmk::ResultReply{std::string(30000, 'r')});
    auto peer = connect();
    peer->send("00010302bobpw");
    ASSERT_EQ(peer->receive(5), "00010");
    std::string requests;
    for (int i = 0; i < 40; ++i)
        requests += "0004";
    peer->send(requests);
    // Letting the server run before the peer reads leaves replies unsent, so the rest must go out
    // as the peer drains them.
    RunEventsFor(200ms);
    const std::string replies = peer->receive(40 * reply.size(), 20s);
    ASSERT_EQ(replies.size(), 40 * reply.size());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(replies.compare(static_cast<std::size_t>(i) * reply.size(), reply.size(), reply), 0) << i;
}

} // namespace
