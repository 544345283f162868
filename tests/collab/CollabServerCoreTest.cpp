// The server's rules without sockets: the login order, logins per connection, the connection limit and
// the result files it refuses to send.
#include "CollabServerCore.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

namespace {

class ServerCore : public ::testing::Test {
protected:
    ServerCore()
    {
        m_server.SetAccounts({{"alice", "secret"}, {"bob", "pw"}, {"alice", "shadowed"}});
    }

    // Sends the bytes on the connection and returns what the server did about the one message in them.
    qmk::ServerStep Send(qmk::ConnectionId id, std::string_view bytes)
    {
        m_server.Receive(id, bytes);
        auto step = m_server.Next(id);
        EXPECT_TRUE(step) << bytes;
        EXPECT_FALSE(m_server.Next(id)) << bytes;
        return step.value_or(qmk::ServerStep{});
    }
    std::optional<std::string> Login(qmk::ConnectionId id, const std::string& user, const std::string& password)
    {
        return Send(id, *qmk::Encode(qmk::LoginRequest{user, password})).reply;
    }

    ScopedWorkDir m_dir;
    std::filesystem::path m_resultFile = "result.csv";
    qmk::CollabServerCore m_server{[this] { return qmk::ServedExam{"高一", "数学", m_resultFile}; }};
};

TEST_F(ServerCore, ChecksTheAccountThenTheLoginsThenThePassword)
{
    EXPECT_EQ(m_server.CheckLogin("carol", "secret"), qmk::LoginResult::NoSuchAccount);
    EXPECT_EQ(m_server.CheckLogin("alice", "shadowed"), qmk::LoginResult::WrongPassword);
    EXPECT_EQ(m_server.CheckLogin("alice", "secret"), qmk::LoginResult::Accepted);
    EXPECT_EQ(m_server.CheckLogin("alice", "wrong"), qmk::LoginResult::AlreadyLoggedIn);
    EXPECT_EQ(m_server.LoggedIn(), std::vector<std::string>{"alice"});
}

TEST_F(ServerCore, ALoginLastsAsLongAsItsConnection)
{
    const auto first = *m_server.Open();
    const auto second = *m_server.Open();
    EXPECT_EQ(Login(first, "alice", "secret"), "00010");
    EXPECT_EQ(Login(second, "alice", "secret"), "00013");

    // A new login on a connection replaces the account it was logged in with.
    const qmk::ServerStep step = Send(first, "00010302bobpw");
    EXPECT_EQ(step.reply, "00010");
    EXPECT_TRUE(step.loggedInChanged);
    EXPECT_EQ(m_server.LoggedIn(), std::vector<std::string>{"bob"});

    EXPECT_TRUE(m_server.Close(first));
    EXPECT_TRUE(m_server.LoggedIn().empty());
    EXPECT_EQ(Login(second, "bob", "pw"), "00010");
    EXPECT_FALSE(m_server.Close(first));
}

TEST_F(ServerCore, OpensAtMostThirtyTwoConnections)
{
    std::vector<qmk::ConnectionId> open;
    for (std::size_t i = 0; i < qmk::CollabServerCore::kMaxConnections; ++i)
        open.push_back(m_server.Open().value());
    EXPECT_FALSE(m_server.Open());
    m_server.Close(open.back());
    EXPECT_TRUE(m_server.Open());
    m_server.CloseAll();
    EXPECT_EQ(m_server.OpenConnections(), 0u);
}

TEST_F(ServerCore, RefusesResultFilesItCannotSendWithALogLine)
{
    const auto id = *m_server.Open();
    Login(id, "bob", "pw");

    qmk::ServerStep step = Send(id, "0004");
    EXPECT_FALSE(step.reply);
    EXPECT_EQ(step.logLine, "结果文件【result.csv】无法读取，未发送");

    m_dir.write(m_resultFile, std::string(qmk::kMaxResultPayload + 1, 'r'));
    step = Send(id, "0004");
    EXPECT_FALSE(step.reply);
    EXPECT_EQ(step.logLine, "结果文件【result.csv】有65526字节，超过一次可发送的65525字节，未发送");

    m_dir.write(m_resultFile, std::string(qmk::kMaxResultPayload, 'r'));
    step = Send(id, "0004");
    EXPECT_EQ(step.reply->size(), qmk::kMaxCollabMessage);
    EXPECT_FALSE(step.logLine);

    std::filesystem::create_directory("folder");
    m_resultFile = "folder";
    EXPECT_EQ(Send(id, "0004").logLine, "结果文件【folder】无法读取，未发送");
    m_resultFile.clear();
    EXPECT_EQ(Send(id, "0004").logLine, "当前年级没有结果文件，未发送");
}

TEST_F(ServerCore, AnswersNothingButALoginBeforeOne)
{
    const auto id = *m_server.Open();
    m_dir.write(m_resultFile, "title\r\n");
    for (const char* request : {"0002", "0004"}) {
        const qmk::ServerStep step = Send(id, request);
        EXPECT_FALSE(step.reply) << request;
        EXPECT_FALSE(step.logLine) << request;
    }
}

} // namespace
