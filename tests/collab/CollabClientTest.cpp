// The session's client side against a fake server that writes exactly the replies a test gives.
#include "LoopbackServer.h"
#include "TextFile.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

using namespace std::chrono_literals;

class CollabClient : public ::testing::Test {
protected:
    CollabClient()
    {
        // Listens on a free loopback port; join() reads it back through serverPort().
        m_fake.listen(QHostAddress::LocalHost);
        // Each fetched result and each message for the teacher is recorded, so tests can check
        // both what was handed over and what was not.
        QObject::connect(&m_session, &qmk::CollabSession::resultFetched,
                         [this](const qmk::ResultFileContent& content) { m_fetched.push_back(content); });
        QObject::connect(&m_session, &qmk::CollabSession::messageForTeacher,
                         [this](const QString& text) { m_messages << text; });
    }

    // Joins the fake server and takes the connection on its side.
    void join()
    {
        ASSERT_EQ(m_session.ConnectToServer(QHostAddress(QHostAddress::LocalHost), m_fake.serverPort()),
                  qmk::CollabSession::ConnectResult::Connected);
        // join() waits for the server side of the connection so that m_server is set before
        // received() or reply() uses it.
        ASSERT_TRUE(RunEventsUntil([this] { return m_fake.hasPendingConnections(); }));
        m_server = m_fake.nextPendingConnection();
    }
    void loggedIn()
    {
        join();
        m_session.SendLogin("alice", "secret");
        // alice/secret is "0001" + "05" + "06" + 11 name and password bytes = 19 bytes.
        received(19);
        reply("00010");
        ASSERT_TRUE(m_session.ClientLoggedIn());
    }
    // What the fake server received until `count` bytes came or a short time passed.
    std::string received(std::size_t count)
    {
        // Gives up after 500 ms and returns whatever came, so an empty result shows the client
        // sent nothing.
        RunEventsUntil([&] { return m_server->bytesAvailable() >= static_cast<qint64>(count); }, 500ms);
        return m_server->readAll().toStdString();
    }
    // Writes the chunks apart and lets the client handle them.
    void reply(std::initializer_list<std::string> chunks)
    {
        // Each chunk is flushed and followed by 30 ms of events, so the client handles it as a
        // separate read before the next arrives.
        for (const std::string& chunk : chunks) {
            m_server->write(chunk.data(), static_cast<qint64>(chunk.size()));
            m_server->flush();
            RunEventsFor(30ms);
        }
        RunEventsFor(50ms);
    }
    void reply(const std::string& bytes) { reply({bytes}); }

    ScopedWorkDir m_dir;
    // The callback returns an empty ServedExam; these tests only play the client.
    qmk::CollabSession m_session{[] { return qmk::ServedExam{}; }};
    QTcpServer m_fake;
    QTcpSocket* m_server = nullptr;
    std::vector<qmk::ResultFileContent> m_fetched;
    QStringList m_messages;
};

TEST_F(CollabClient, JoinSendsExactlyTheLoginRequest)
{
    join();
    // The two GBK characters take 4 bytes, hence the "04" user length; the password "pw" gives
    // "02".
    ASSERT_TRUE(m_session.SendLogin(qmk::ToGbk("张三"), "pw"));
    EXPECT_EQ(received(12), "00010402" + qmk::ToGbk("张三") + "pw");
}

TEST_F(CollabClient, TakesTheLoginReplyItAskedFor)
{
    struct Case {
        const char* reply;
        bool loggedIn;
        const char* log;
    } const cases[] = {{"00010", true, "验证成功"}, {"00012", false, "密码错误"}, {"00019", false, nullptr}};
    for (const Case& c : cases) {
        // Each case joins again, taking a new server-side connection for the fresh login.
        join();
        m_session.SendLogin("alice", "secret");
        // The log count is taken before the reply, so only the lines this reply added are
        // compared.
        const qsizetype lines = m_session.LogLines().size();
        reply(c.reply);
        EXPECT_EQ(m_session.ClientLoggedIn(), c.loggedIn) << c.reply;
        const QStringList logged = m_session.LogLines().mid(lines);
        EXPECT_EQ(logged, c.log ? QStringList{QString::fromUtf8(c.log)} : QStringList{}) << c.reply;
    }
}

TEST_F(CollabClient, IgnoresRepliesToRequestsItDidNotSend)
{
    join();
    // An unasked login reply changes nothing; before login RequestResult fails and puts nothing on
    // the wire.
    reply("00010");
    EXPECT_FALSE(m_session.ClientLoggedIn());
    EXPECT_FALSE(m_session.RequestResult());
    EXPECT_EQ(received(4), "");

    m_session.SendLogin("alice", "secret");
    // After login the session waits only for the login reply, so an information reply and a result
    // reply that came unasked are dropped and no file is written.
    reply({"00010", "00030404" + qmk::ToGbk("高一数学"), "0008000005title"});
    EXPECT_TRUE(m_fetched.empty());
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(qmk::kFetchedResultFile));
}

TEST_F(CollabClient, FetchKeepsTheServersBytesAndHandsOverItsRows)
{
    const std::string file = qmk::ToGbk("考号,姓名,班级,总分,\r\n1001,张三,1,85.0,\r\n1002,李四\r\n");
    const std::string message = *qmk::Encode(qmk::ResultReply{file});
    loggedIn();
    // The same reply whole and cut in three.
    for (const auto& chunks : {std::vector<std::string>{message},
                               std::vector<std::string>{message.substr(0, 3), message.substr(3, 20), message.substr(23)}}) {
        m_fetched.clear();
        ASSERT_TRUE(m_session.RequestResult());
        // A result request is just its four-byte code.
        EXPECT_EQ(received(4), "0004");
        for (const std::string& chunk : chunks)
            reply(chunk);
        ASSERT_EQ(m_fetched.size(), 1u);
        const auto& rows = m_fetched[0].rows;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].examNumber(), "1001");
        EXPECT_EQ(rows[0].name(), "张三");
        EXPECT_EQ(rows[0].total(), "85.0");
        EXPECT_EQ(rows[1].name(), "李四");
        // A row with only two fields reads as empty in the fields that are missing, such as the
        // class.
        EXPECT_EQ(rows[1].className(), "");
        EXPECT_EQ(qmk::ReadFileBytes(qmk::kFetchedResultFile), file);
    }
}

TEST_F(CollabClient, SaysWhenTheFetchedFileCannotBeWritten)
{
    // A directory at the fetch path makes the write fail, so no rows are handed over and the
    // teacher is told instead.
    std::filesystem::create_directory(qmk::kFetchedResultFile);
    loggedIn();
    m_session.RequestResult();
    reply(*qmk::Encode(qmk::ResultReply{"title\r\n"}));
    EXPECT_TRUE(m_fetched.empty());
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("拒绝访问 farget.csv。")});
}

TEST_F(CollabClient, IsLoggedOutOnceTheServerCloses)
{
    loggedIn();
    m_server->close();
    // Closing the server side must log the client out without any reply from it.
    EXPECT_TRUE(RunEventsUntil([this] { return !m_session.ClientLoggedIn(); }));
    EXPECT_FALSE(m_session.RequestResult());
}

} // namespace
