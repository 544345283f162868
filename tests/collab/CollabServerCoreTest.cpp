// The server's rules without sockets or threads: the login order, logins per connection, the places of
// connections, the slowing of failed logins, the result files it refuses to send and the one it reads
// once for every request while its reply goes out.
#include "CollabServerCore.h"
#include "Gbk.h"
#include "ScopedWorkDir.h"
#include "StoredPassword.h"
#include "TextFile.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const std::string kHere = "192.168.1.20";
const std::string kElsewhere = "192.168.1.30";

class ServerCore : public ::testing::Test {
protected:
    ServerCore() { m_server.SetAccounts({{"alice", "secret"}, {"bob", "pw"}, {"alice", "shadowed"}}); }

    qmk::ConnectionId Open(const std::string& address = kHere) { return m_server.Open(address, m_now).value().id; }

    // Runs the password checks the server asks for on the spot, as the checking thread would.
    void Settle()
    {
        for (;;) {
            const qmk::LoginWork work = m_server.Advance(m_now);
            if (work.checks.empty())
                return;
            for (const qmk::PasswordCheck& check : work.checks)
                m_server.Answer({check.ticket, qmk::PasswordMatches(check.stored, check.candidate)}, m_now);
        }
    }
    // Sends the bytes on the connection and returns what the server did about the messages in them
    // that called for anything.
    std::vector<qmk::ServerStep> Send(qmk::ConnectionId id, std::string_view bytes)
    {
        m_server.Receive(id, bytes);
        std::vector<qmk::ServerStep> steps;
        for (;;) {
            Settle();
            const std::optional<qmk::ServerStep> step = m_server.Next(id, m_now);
            if (!step)
                return steps;
            if (step->reply || step->logLine || step->close)
                steps.push_back(*step);
        }
    }
    std::string Replies(qmk::ConnectionId id, std::string_view bytes)
    {
        std::string replies;
        for (const qmk::ServerStep& step : Send(id, bytes))
            replies += step.reply ? *step.reply : "";
        return replies;
    }
    std::string Login(qmk::ConnectionId id, const std::string& user, const std::string& password)
    {
        return Replies(id, *qmk::Encode(qmk::LoginRequest{user, password}));
    }

    ScopedWorkDir m_dir;
    std::filesystem::path m_resultFile = "result.csv";
    qmk::CollabTime m_now = qmk::CollabClock::now();
    qmk::CollabServerCore m_server{[this] { return qmk::ServedExam{"高一", "数学", m_resultFile}; }};
};

TEST_F(ServerCore, ChecksTheAccountThenTheLoginsThenThePassword)
{
    const auto first = Open();
    const auto second = Open();
    EXPECT_EQ(Login(first, "carol", "secret"), "00011");
    EXPECT_EQ(Login(first, "alice", "shadowed"), "00012");
    EXPECT_EQ(Login(first, "alice", "secret"), "00010");
    EXPECT_EQ(Login(second, "alice", "wrong"), "00013");
    EXPECT_EQ(m_server.LoggedIn(), std::vector<std::string>{"alice"});
}

TEST_F(ServerCore, ALoginLastsAsLongAsItsConnection)
{
    const auto first = Open();
    const auto second = Open();
    EXPECT_EQ(Login(first, "alice", "secret"), "00010");
    EXPECT_EQ(Login(second, "alice", "secret"), "00013");

    // A new login on a connection replaces the account it was logged in with.
    const std::vector<qmk::ServerStep> steps = Send(first, "00010302bobpw");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(*steps[0].reply, "00010");
    EXPECT_TRUE(steps[0].loggedInChanged);
    EXPECT_EQ(m_server.LoggedIn(), std::vector<std::string>{"bob"});

    EXPECT_TRUE(m_server.Close(first));
    EXPECT_TRUE(m_server.LoggedIn().empty());
    EXPECT_EQ(Login(second, "bob", "pw"), "00010");
    EXPECT_FALSE(m_server.Close(first));
}

TEST_F(ServerCore, TakesNothingMoreFromAConnectionUntilItsLoginIsAnswered)
{
    const auto id = Open();
    m_server.Receive(id, "00010505alicewrong00010506alicesecret0002");
    EXPECT_EQ(m_server.Next(id, m_now)->reply, nullptr); // the first login, now waiting
    EXPECT_TRUE(m_server.AwaitingLogin(id));
    EXPECT_FALSE(m_server.Next(id, m_now));
    EXPECT_EQ(Replies(id, ""), "00012" "00010" "00030404" + qmk::ToGbk("高一数学"));
    EXPECT_FALSE(m_server.AwaitingLogin(id));
}

TEST_F(ServerCore, ClosesAConnectionAfterThreeRefusedLogins)
{
    const auto id = Open();
    const std::vector<qmk::ServerStep> steps = Send(id, "00010505alicewrong00010505carolwrong00010302bobxx0002");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(*steps[1].reply, "00011");
    EXPECT_FALSE(steps[1].close);
    EXPECT_EQ(*steps[2].reply, "00012");
    EXPECT_TRUE(steps[2].close);
}

TEST_F(ServerCore, AnAddressThatKeepsFailingWaitsLongerEachTime)
{
    // Five failures over two connections cost nothing; from then on each login waits after the last
    // failure, twice as long each time, while another address goes on at once.
    Login(Open(), "alice", "wrong1");
    Login(Open(), "alice", "wrong2");
    const auto guesser = Open();
    for (const char* guess : {"wrong3", "wrong4", "wrong5"})
        EXPECT_EQ(Login(guesser, "alice", guess), "00012");

    for (const auto wait : {1s, 2s, 4s}) {
        const auto id = Open();
        m_server.Receive(id, "00010505alicewrong");
        m_server.Next(id, m_now);
        EXPECT_TRUE(m_server.Advance(m_now + wait - 1ms).checks.empty()) << wait.count();
        EXPECT_EQ(m_server.NextDeadline(), m_now + wait);
        EXPECT_EQ(Login(Open(kElsewhere), "carol", "x"), "00011");
        m_now += wait;
        EXPECT_EQ(Replies(id, ""), "00012");
    }
    // A login accepted from the address clears its failures.
    m_now += 8s;
    EXPECT_EQ(Login(Open(), "alice", "secret"), "00010");
    EXPECT_EQ(Login(Open(), "carol", "x"), "00011");
}

TEST(AddressThrottle, CapsTheWaitAndForgetsAQuietAddress)
{
    qmk::AddressThrottle throttle(qmk::LoginLimits{});
    const qmk::CollabTime start = qmk::CollabClock::now();
    for (int failure = 0; failure < 20; ++failure)
        throttle.Failed(kHere, start);
    EXPECT_EQ(throttle.WaitEnd(kHere), start + 30s);
    EXPECT_FALSE(throttle.MayCheck(kHere, start + 29s));
    EXPECT_TRUE(throttle.MayCheck(kElsewhere, start));

    // Ten minutes after its last failure the address starts afresh.
    throttle.Failed(kElsewhere, start + 10min);
    EXPECT_EQ(throttle.WaitEnd(kHere), std::nullopt);
}

TEST_F(ServerCore, TellsTheLoginsWaitingForAnAccountItIsLoggedInWithoutACheck)
{
    const auto first = Open();
    const auto second = Open();
    const auto other = Open(kElsewhere);
    for (const auto id : {first, second, other}) {
        m_server.Receive(id, "00010506alicesecret");
        m_server.Next(id, m_now);
    }
    const qmk::LoginWork work = m_server.Advance(m_now);
    ASSERT_EQ(work.checks.size(), 1u);

    // The first verdict answers its connection; the others, though right, are then told the account is
    // logged in, in the order they came to the account's line.
    EXPECT_EQ(m_server.Answer({work.checks[0].ticket, true}, m_now), first);
    const qmk::LoginWork decided = m_server.Advance(m_now);
    EXPECT_TRUE(decided.checks.empty());
    EXPECT_EQ(decided.answered, (std::vector<qmk::ConnectionId>{second, other}));
    EXPECT_EQ(Replies(other, ""), "00013");
    EXPECT_EQ(Replies(second, ""), "00013");
}

TEST_F(ServerCore, DropsVerdictsOfConnectionsGoneAndDecidesAgainOnNewAccounts)
{
    const auto closing = Open();
    m_server.Receive(closing, "00010505alicewrong");
    m_server.Next(closing, m_now);
    qmk::CheckTicket ticket = m_server.Advance(m_now).checks.at(0).ticket;
    m_server.Close(closing);
    EXPECT_EQ(m_server.Answer({ticket, false}, m_now), std::nullopt);

    const auto stopped = Open();
    m_server.Receive(stopped, "00010506alicesecret");
    m_server.Next(stopped, m_now);
    ticket = m_server.Advance(m_now).checks.at(0).ticket;
    m_server.CloseAll();
    EXPECT_EQ(m_server.Answer({ticket, true}, m_now), std::nullopt);
    EXPECT_TRUE(m_server.LoggedIn().empty());

    // After a stop the address is free again, and a check made against accounts since replaced counts
    // for nothing: the login is decided on the new table.
    const auto id = Open();
    m_server.Receive(id, "00010506alicesecret");
    m_server.Next(id, m_now);
    ticket = m_server.Advance(m_now).checks.at(0).ticket;
    m_server.SetAccounts({{"bob", "pw"}});
    EXPECT_EQ(m_server.Answer({ticket, true}, m_now), std::nullopt);
    EXPECT_EQ(Replies(id, ""), "00011");
}

TEST_F(ServerCore, ANewConnectionDisplacesTheLongestSilentOneNotLoggedIn)
{
    std::vector<qmk::ConnectionId> open;
    for (std::size_t i = 0; i < qmk::CollabServerCore::kMaxConnections; ++i) {
        open.push_back(Open());
        m_now += 1s;
    }
    Login(open[0], "bob", "pw");
    m_server.Receive(open[1], "0002"); // a whole message, though unanswered, is a sign of life
    Replies(open[1], "");

    EXPECT_EQ(m_server.Open(kElsewhere, m_now)->displaced, open[2]);
    EXPECT_EQ(m_server.Open(kElsewhere, m_now)->displaced, open[3]);
    EXPECT_EQ(m_server.OpenConnections(), qmk::CollabServerCore::kMaxConnections);
    EXPECT_EQ(m_server.LoggedIn(), std::vector<std::string>{"bob"});
}

// A flood of wrong logins for bob, from one address or a fresh address per connection, while its first
// password is being checked: every newcomer still gets a place, only the first of the flood's logins
// keeps its own, and an honest login for alice arriving amid it keeps its place and is checked next.
TEST_F(ServerCore, AFloodHoldsOnePlaceAndOneTurnForTheAccountItNamesFromOneAddressOrMany)
{
    for (const bool manyAddresses : {false, true}) {
        m_server.CloseAll();
        int newcomer = 0;
        auto flood = [&] {
            m_now += 20ms;
            const std::string address =
                manyAddresses ? "10.0." + std::to_string(newcomer / 250) + "." + std::to_string(newcomer % 250)
                              : kElsewhere;
            ++newcomer;
            const std::optional<qmk::Admission> admission = m_server.Open(address, m_now);
            if (admission) {
                m_server.Receive(admission->id, "00010302bobxx");
                m_server.Next(admission->id, m_now);
            }
            return admission;
        };
        const qmk::ConnectionId first = flood()->id;
        const std::vector<qmk::PasswordCheck> running = m_server.Advance(m_now).checks;
        ASSERT_EQ(running.size(), 1u);
        for (int i = 0; i < 100; ++i) {
            const std::optional<qmk::Admission> admission = flood();
            ASSERT_TRUE(admission) << manyAddresses << " " << i;
            ASSERT_NE(admission->displaced, first) << manyAddresses << " " << i;
            ASSERT_TRUE(m_server.Advance(m_now).checks.empty());
        }

        const std::optional<qmk::Admission> honest = m_server.Open(kHere, m_now);
        ASSERT_TRUE(honest) << manyAddresses;
        m_server.Receive(honest->id, "00010506alicesecret");
        m_server.Next(honest->id, m_now);
        for (int i = 0; i < 100; ++i) {
            const std::optional<qmk::Admission> admission = flood();
            ASSERT_TRUE(admission) << manyAddresses << " " << i;
            ASSERT_NE(admission->displaced, honest->id) << manyAddresses << " " << i;
        }
        EXPECT_EQ(m_server.OpenConnections(), qmk::CollabServerCore::kMaxConnections);

        m_server.Answer({running[0].ticket, false}, m_now);
        const std::vector<qmk::PasswordCheck> next = m_server.Advance(m_now).checks;
        ASSERT_EQ(next.size(), 1u) << manyAddresses;
        EXPECT_EQ(next[0].candidate, "secret") << manyAddresses;
        EXPECT_EQ(m_server.Answer({next[0].ticket, true}, m_now), honest->id);
        EXPECT_EQ(Replies(honest->id, ""), "00010");
    }
}

// Newcomers take the places of connections from addresses with refused logins first, silent longest
// among them, before those of connections that have not logged in yet.
TEST_F(ServerCore, ANewcomerDisplacesAConnectionFromARefusedAddressFirst)
{
    const auto refused = Open(kElsewhere);
    EXPECT_EQ(Login(refused, "carol", "x"), "00011");
    std::vector<qmk::ConnectionId> open;
    for (std::size_t i = 1; i < qmk::CollabServerCore::kMaxConnections; ++i) {
        m_now += 1s;
        open.push_back(Open(i % 2 ? kHere : kElsewhere));
    }
    // kElsewhere's connections go, the oldest first, though kHere's are silent longer.
    for (std::size_t i = 1; i < open.size(); i += 2)
        EXPECT_EQ(m_server.Open("10.0.0.1", m_now)->displaced, i == 1 ? refused : open[i - 2]) << i;
    EXPECT_EQ(m_server.Open("10.0.0.1", m_now)->displaced, open[open.size() - 2]);
    EXPECT_EQ(m_server.Open("10.0.0.1", m_now)->displaced, open[0]);
}

// One check is handed out at a time, so the next is chosen when the checking thread is free: addresses
// take turns, and those without refused logins go before those with.
TEST_F(ServerCore, HandsOutOneCheckAtATimeAddressesTakingTurnsHonestOnesFirst)
{
    std::vector<qmk::Account> accounts;
    for (int i = 0; i < 6; ++i)
        accounts.push_back({"user" + std::to_string(i), "pw" + std::to_string(i)});
    m_server.SetAccounts(accounts);
    const std::string kRefused = "10.0.0.9";
    EXPECT_EQ(Login(Open(kRefused), "nobody", "x"), "00011");

    // user0-2 from kHere, then user3 from a refused address, then user4 from kElsewhere.
    const std::vector<std::string> from = {kHere, kHere, kHere, kRefused, kElsewhere};
    for (std::size_t i = 0; i < from.size(); ++i) {
        const auto id = Open(from[i]);
        m_server.Receive(id, *qmk::Encode(qmk::LoginRequest{"user" + std::to_string(i), "pw" + std::to_string(i)}));
        m_server.Next(id, m_now);
    }
    std::vector<std::string> order; // the passwords checked, which tell the users apart
    for (;;) {
        const qmk::LoginWork work = m_server.Advance(m_now);
        if (work.checks.empty())
            break;
        ASSERT_EQ(work.checks.size(), 1u);
        EXPECT_TRUE(m_server.Advance(m_now).checks.empty());
        order.push_back(work.checks[0].candidate);
        m_server.Answer({work.checks[0].ticket, true}, m_now);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"pw0", "pw4", "pw1", "pw2", "pw3"}));
}

// A login first in its lines keeps its place against newcomers only when its address has no refused
// login: with every place held by such logins a newcomer finds none, while logins from addresses refused
// before give theirs up, the longest silent first.
TEST_F(ServerCore, OnlyALoginFromAnAddressNeverRefusedKeepsItsPlace)
{
    std::vector<qmk::Account> accounts;
    for (std::size_t i = 0; i < qmk::CollabServerCore::kMaxConnections; ++i)
        accounts.push_back({"user" + std::to_string(i), "pw"});
    m_server.SetAccounts(accounts);
    for (const bool refusedBefore : {false, true}) {
        m_server.CloseAll();
        auto address = [&](std::size_t i) { return "10.0." + std::to_string(refusedBefore) + "." + std::to_string(i); };
        for (std::size_t i = 0; refusedBefore && i < accounts.size(); ++i) {
            const auto refused = Open(address(i));
            ASSERT_EQ(Login(refused, "nobody", "x"), "00011");
            m_server.Close(refused);
        }
        std::vector<qmk::ConnectionId> waiting;
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            m_now += 1s;
            waiting.push_back(Open(address(i)));
            m_server.Receive(waiting.back(), *qmk::Encode(qmk::LoginRequest{accounts[i].user, "pw"}));
            m_server.Next(waiting.back(), m_now);
        }
        const std::optional<qmk::Admission> newcomer = m_server.Open(kHere, m_now);
        if (refusedBefore) {
            ASSERT_TRUE(newcomer);
            EXPECT_EQ(newcomer->displaced, waiting[0]);
        } else {
            EXPECT_FALSE(newcomer);
        }
    }
}

TEST_F(ServerCore, RefusesANewConnectionWhenEveryPlaceIsLoggedIn)
{
    std::vector<qmk::Account> accounts;
    for (std::size_t i = 0; i < qmk::CollabServerCore::kMaxConnections; ++i)
        accounts.push_back({"user" + std::to_string(i), "pw"});
    m_server.SetAccounts(accounts);
    for (const qmk::Account& account : accounts)
        ASSERT_EQ(Login(Open(), account.user, "pw"), "00010");
    EXPECT_FALSE(m_server.Open(kHere, m_now));
    m_server.CloseAll();
    EXPECT_EQ(m_server.OpenConnections(), 0u);
}

TEST_F(ServerCore, ClosesConnectionsSilentTooLongUnlessLoggedInOrWaiting)
{
    const auto silent = Open();
    const auto partial = Open();
    const auto loggedIn = Open();
    const auto waiting = Open();
    m_server.Receive(partial, "00010506al");
    Login(loggedIn, "bob", "pw");
    m_server.Receive(waiting, "00010506alicesecret");
    m_server.Next(waiting, m_now);
    m_server.Advance(m_now);

    EXPECT_EQ(m_server.NextDeadline(), m_now + qmk::kSilenceLimit);
    EXPECT_TRUE(m_server.Silent(m_now + qmk::kSilenceLimit - 1ms).empty());
    EXPECT_EQ(m_server.Silent(m_now + qmk::kSilenceLimit), (std::vector<qmk::ConnectionId>{silent, partial}));
}

TEST_F(ServerCore, RefusesResultFilesItCannotSendWithALogLine)
{
    const auto id = Open();
    Login(id, "bob", "pw");
    auto logOf = [&] { return Send(id, "0004").at(0).logLine; };

    EXPECT_EQ(logOf(), "结果文件【result.csv】无法读取，未发送");

    // A file too large is told with its own size, also one far beyond what a reply could carry.
    for (const std::size_t size : {qmk::kMaxResultPayload + 1, std::size_t{3'000'000}}) {
        m_dir.write(m_resultFile, std::string(size, 'r'));
        const std::string bytes = std::to_string(size) + "字节";
        EXPECT_EQ(logOf(), "结果文件【result.csv】有" + bytes + "，超过可发送的999999字节，未发送");
        const std::optional<std::string> told = Send(id, "0004").at(0).message;
        ASSERT_TRUE(told);
        EXPECT_TRUE(told->starts_with("结果文件【result.csv】有" + bytes + "，超过协同阅卷一次可发送的999999字节"));
        EXPECT_NE(told->find("请用U盘或共享文件夹把这个文件复制给对方"), std::string::npos);
    }

    m_dir.write(m_resultFile, std::string(qmk::kMaxResultPayload, 'r'));
    const std::vector<qmk::ServerStep> steps = Send(id, "0004");
    EXPECT_EQ(steps.at(0).reply->size(), qmk::kResultReplyHeader + qmk::kMaxResultPayload);
    EXPECT_FALSE(steps.at(0).logLine);
    EXPECT_FALSE(steps.at(0).message);

    std::filesystem::create_directory("folder");
    m_resultFile = "folder";
    EXPECT_EQ(logOf(), "结果文件【folder】无法读取，未发送");
    m_resultFile.clear();
    EXPECT_EQ(logOf(), "当前年级没有结果文件，未发送");
}

// Requests that come while a reply of the file is still going out, its bytes held by a connection, are
// handed those bytes rather than a copy read again; a file rewritten or replaced since is read anew, also
// when only one of its size, its time and its place on the disk tells it from the file read: a save
// within the clock's tick, a save of as many bytes, a save that put a new file in place.
TEST_F(ServerCore, ReadsTheResultFileOnceForTheRequestsItsReplyIsGoingOutTo)
{
    using std::filesystem::last_write_time;
    const auto alice = Open();
    const auto bob = Open(kElsewhere);
    Login(alice, "alice", "secret");
    Login(bob, "bob", "pw");
    m_dir.write(m_resultFile, "title\r\n1\r\n");
    const auto second = std::chrono::floor<std::chrono::seconds>(last_write_time(m_resultFile));
    last_write_time(m_resultFile, second);
    const qmk::ReplyBytes first = Send(alice, "0004").at(0).reply;
    EXPECT_EQ(Send(bob, "0004").at(0).reply, first);
    EXPECT_EQ(Send(alice, "0004").at(0).reply, first);

    // Each save differs from the one before in one thing only.
    const struct {
        const char* what;
        const char* bytes;                                 // eleven, as the reply's length says
        bool replaced;                                     // a new file put in place, else written over
        std::filesystem::file_time_type::duration written; // after `second`
    } saves[] = {
        {"longer, within the clock's tick", "title\r\n22\r\n", false, {}},
        {"as long, a second later", "title\r\n33\r\n", false, 1s},
        {"as long, within the second", "title\r\n44\r\n", false, 1s + 1ns},
        {"as long and at the same time, a new file", "title\r\n55\r\n", true, 1s + 1ns},
    };
    std::vector<qmk::ReplyBytes> held{first};  // every reply still going out
    for (const auto& save : saves) {
        if (save.replaced)
            ASSERT_TRUE(qmk::WriteFileAtomically(m_resultFile, save.bytes)) << save.what;
        else
            m_dir.write(m_resultFile, save.bytes);
        last_write_time(m_resultFile, second + save.written);
        held.push_back(Send(held.size() % 2 ? bob : alice, "0004").at(0).reply);
        EXPECT_EQ(*held.back(), "0008000011" + std::string(save.bytes)) << save.what;
    }
    EXPECT_EQ(*first, "0008000010title\r\n1\r\n");
}

TEST_F(ServerCore, AnswersNothingButALoginBeforeOne)
{
    const auto id = Open();
    m_dir.write(m_resultFile, "title\r\n");
    for (const char* request : {"0002", "0004"})
        EXPECT_TRUE(Send(id, request).empty()) << request;
}

} // namespace
