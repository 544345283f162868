// The checking thread: verdicts in the order asked, told from its own thread, and checks not begun dropped.
#include "PasswordChecker.h"
#include "StoredPassword.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

class Checker : public ::testing::Test {
protected:
    // The verdicts that come within the time, taken as the owner would when woken.
    std::vector<qmk::PasswordVerdict> verdicts(std::size_t count, std::chrono::milliseconds timeout = 10s)
    {
        std::vector<qmk::PasswordVerdict> taken;
        std::unique_lock lock(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (taken.size() < count && m_woken.wait_until(lock, deadline) != std::cv_status::timeout) {
            for (const qmk::PasswordVerdict& verdict : m_checker.TakeVerdicts())
                taken.push_back(verdict);
        }
        for (const qmk::PasswordVerdict& verdict : m_checker.TakeVerdicts())
            taken.push_back(verdict);
        return taken;
    }

    const std::string m_hash = qmk::HashPassword("secret").value();
    std::mutex m_mutex;
    std::condition_variable m_woken;
    std::thread::id m_readyThread;
    qmk::PasswordChecker m_checker{[this] {
        const std::lock_guard lock(m_mutex);
        m_readyThread = std::this_thread::get_id();
        m_woken.notify_all();
    }};
};

TEST_F(Checker, GivesVerdictsInTheOrderAskedFromAThreadOfItsOwn)
{
    m_checker.Submit({1, m_hash, "secret"});
    m_checker.Submit({2, m_hash, "Secret"});
    m_checker.Submit({3, "pw", "pw"});
    const std::vector<qmk::PasswordVerdict> taken = verdicts(3);
    ASSERT_EQ(taken.size(), 3u);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].ticket, i + 1);
        EXPECT_EQ(taken[i].matches, i != 1) << i;
    }
    const std::lock_guard lock(m_mutex);
    EXPECT_NE(m_readyThread, std::thread::id{});
    EXPECT_NE(m_readyThread, std::this_thread::get_id());
}

TEST_F(Checker, DropsTheChecksNotBegunAndEndsWithoutThem)
{
    for (qmk::CheckTicket ticket = 1; ticket <= 20; ++ticket)
        m_checker.Submit({ticket, m_hash, "wrong"});
    m_checker.DropWaiting();
    EXPECT_LE(verdicts(2, 1s).size(), 1u);

    // Twenty hashes take seconds; ending waits for the one in hand at most.
    const auto start = std::chrono::steady_clock::now();
    {
        qmk::PasswordChecker checker([] {});
        for (qmk::CheckTicket ticket = 1; ticket <= 20; ++ticket)
            checker.Submit({ticket, m_hash, "wrong"});
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

} // namespace
