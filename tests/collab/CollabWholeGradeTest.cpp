// A whole grade shared between two collaboration sessions over 127.0.0.1: the largest result file a reply
// can state received whole, a larger one refused with a line on both sides, and peers that ask for it
// again and again without reading holding the server's memory to about one copy of it.
#include "LoopbackServer.h"
#include "PeakMemory.h"
#include "ResultFileLimits.h"
#include "SanitizerSlowdown.h"
#include "TextFile.h"

#include <iostream>

namespace {

using namespace std::chrono_literals;

constexpr int kQuestions = 40;
// How many copies of the file the server's memory may grow by while peers ask without reading: the one
// going out, the one being read and the pieces in the sockets. The sanitizers' allocators keep freed
// blocks aside for a while and add shadow memory, so there every time the file was read counts.
#ifdef QMK_TESTS_SANITIZED
constexpr std::int64_t kFileCopies = 64;
#else
constexpr std::int64_t kFileCopies = 4;
#endif
// Each form an answer cell takes: right, wrong, partly right, unanswered.
const char* const kCells[] = {"A", "【B】", "(AC)", "【漏选】", "D", "ABCD"};

std::string Cell(int student, int question)
{
    return kCells[(student + question) % std::size(kCells)];
}

std::string ExamNumber(int student)
{
    return "202409000" + std::to_string(1'000'000 + student).substr(1); // 15 digits
}

// A result.csv of every student a grade holds, answering 40 questions, its names as long as makes the
// file exactly `size` bytes.
std::string GradeFile(std::size_t size)
{
    std::string title = "考号,姓名,班级,总分,";
    for (int question = 1; question <= kQuestions; ++question)
        title += "第" + std::to_string(question) + "题,";
    std::vector<std::string> rows;
    std::size_t bytes = qmk::ToGbk(title).size() + 2;
    for (int student = 1; student <= qmk::kMaxResultRows; ++student) {
        std::string row = ExamNumber(student) + ",,高一（12）班," + std::to_string(student % 100) + ".5,";
        for (int question = 1; question <= kQuestions; ++question)
            row += Cell(student, question) + ",";
        bytes += qmk::ToGbk(row).size() + 2;
        rows.push_back(std::move(row));
    }
    // The bytes left go to the names, as evenly as they divide.
    const std::size_t spare = size - bytes;
    for (std::size_t student = 0; student < rows.size(); ++student) {
        const std::size_t name = spare / rows.size() + (student < spare % rows.size() ? 1 : 0);
        rows[student].insert(rows[student].find(',') + 1, std::string(name, 'N'));
    }
    rows.insert(rows.begin(), title);
    return qmk::JoinGbkLines(rows);
}

class WholeGrade : public LoopbackServer {
protected:
    WholeGrade()
    {
        QObject::connect(&m_client, &qmk::CollabSession::resultFetched,
                         [this](const qmk::ResultFileContent& content) { m_fetched.push_back(content); });
        QObject::connect(&m_session, &qmk::CollabSession::messageForTeacher,
                         [this](const QString& text) { m_serverMessages.push_back(text); });
        QObject::connect(&m_client, &qmk::CollabSession::messageForTeacher,
                         [this](const QString& text) { m_clientMessages.push_back(text); });
    }

    void joinAsBob()
    {
        ASSERT_EQ(m_client.ConnectToServer(QHostAddress(QHostAddress::LocalHost), m_session.ServerPort()),
                  qmk::CollabSession::ConnectResult::Connected);
        ASSERT_TRUE(m_client.SendLogin("bob", "pw"));
        ASSERT_TRUE(RunEventsUntil([this] { return m_client.ClientLoggedIn(); }));
    }

    qmk::CollabSession m_client{[] { return qmk::ServedExam{}; }};
    std::vector<qmk::ResultFileContent> m_fetched;
    QStringList m_serverMessages;
    QStringList m_clientMessages;
};

TEST_F(WholeGrade, TheJoiningCopyReceivesTheLargestFileAReplyCanStateWhole)
{
    const std::string file = GradeFile(qmk::kMaxResultPayload);
    ASSERT_EQ(file.size(), 999'999u);
    m_dir.write(kResultFile, file);
    joinAsBob();
    ASSERT_TRUE(m_client.RequestResult());
    ASSERT_TRUE(RunEventsUntil([this] { return !m_fetched.empty(); }, 60s));

    const qmk::ResultFileContent& fetched = m_fetched.front();
    ASSERT_EQ(fetched.rows.size(), static_cast<std::size_t>(qmk::kMaxResultRows));
    EXPECT_EQ(fetched.questionColumnCount(), kQuestions);
    EXPECT_EQ(fetched.rows.back().examNumber(), ExamNumber(qmk::kMaxResultRows));
    EXPECT_EQ(fetched.rows.back().answerCell(kQuestions), Cell(qmk::kMaxResultRows, kQuestions));
    EXPECT_TRUE(qmk::ReadFileBytes(qmk::kFetchedResultFile) == file);
    std::cout << "received " << file.size() << " bytes: " << fetched.rows.size() << " students of " << kQuestions
              << " questions, names of " << fetched.rows.back().name().size() << " bytes\n";
}

TEST_F(WholeGrade, AFileLongerThanAReplyCanStateIsRefusedWithALineOnEitherSide)
{
    m_dir.write(kResultFile, GradeFile(qmk::kMaxResultPayload + 1));
    joinAsBob();
    ASSERT_TRUE(m_client.RequestResult());
    const QString refused = "结果文件【data/高一/result.csv】有1000000字节，超过可发送的999999字节，未发送";
    EXPECT_TRUE(RunEventsUntil([&] { return m_session.LogLines().contains(refused); }));
    EXPECT_TRUE(RunEventsUntil(
        [this] { return m_client.LogLines().contains(QString::fromStdString(qmk::FetchUnansweredText())); },
        qmk::kResultReplyWait + 5s));
    EXPECT_TRUE(m_fetched.empty());
    EXPECT_FALSE(std::filesystem::exists(qmk::kFetchedResultFile));

    // Each teacher is told in a message, saying what to do; the serving one as soon as
    // the file is refused, once however often it is asked for, the joining one after the wait, since the
    // wire format has no refusal to tell it sooner.
    const QString told = "结果文件【data/高一/result.csv】有1000000字节，超过协同阅卷一次可发送的999999字节，"
                         "加入的教师收不到这个年级的学生名单。\n请用U盘或共享文件夹把这个文件复制给对方，放在对方电脑上"
                         "同一年级的data文件夹中（对方原有的result.csv请先改名保存），对方再打开主观题阅卷窗口即可。";
    EXPECT_EQ(m_serverMessages, QStringList{told});
    EXPECT_EQ(m_clientMessages, QStringList{QString::fromStdString(qmk::FetchUnansweredMessage())});
    ASSERT_TRUE(m_client.RequestResult());
    EXPECT_TRUE(RunEventsUntil([&] { return m_session.LogLines().count(refused) == 2; }));
    EXPECT_EQ(m_serverMessages, QStringList{told});
}

// Each peer asks a thousand times and reads nothing: the server takes a peer's next request only once its
// reply before is handed over, a piece at a time as the peer reads, and hands all of them the file it read
// once.
TEST_F(WholeGrade, PeersAskingAgainAndAgainWithoutReadingHoldTheFileOnce)
{
    constexpr int kPeers = 8;
    constexpr int kRequests = 1000;
    const std::string file = GradeFile(qmk::kMaxResultPayload);
    m_dir.write(kResultFile, file);
    std::vector<qmk::Account> accounts;
    for (int peer = 0; peer < kPeers; ++peer)
        accounts.push_back({"user" + std::to_string(peer), "pw"});
    m_session.StartServer(accounts, 0, QHostAddress(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (const qmk::Account& account : accounts) {
        peers.push_back(connect());
        peers.back()->send(*qmk::Encode(qmk::LoginRequest{account.user, "pw"}));
        ASSERT_EQ(peers.back()->receive(5), "00010");
    }
    std::string requests;
    for (int request = 0; request < kRequests; ++request)
        requests += "0004";

    const PeakMemoryGrowth memory;
    for (const auto& peer : peers)
        peer->send(requests);
    RunEventsFor(3s);
    std::cout << kPeers << " peers asking " << kRequests << " times for " << file.size()
              << " bytes without reading: memory grew by " << memory.bytes() / 1024 << " KB\n";
    EXPECT_LT(memory.bytes(), kFileCopies * static_cast<std::int64_t>(file.size()));

    // What the peers read at last is still every reply, exact.
    const std::string reply = qmk::Encode(qmk::ResultReply{file}).value();
    for (int answer = 0; answer < 3; ++answer)
        EXPECT_TRUE(peers.front()->receive(reply.size(), 20s) == reply) << answer;
}

} // namespace
