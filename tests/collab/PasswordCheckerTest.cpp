// The checking thread: verdicts in the order asked, told from its own thread, and checks not begun dropped.
#include "PasswordChecker.h"
#include "StoredPassword.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

class Checker : public ::testing::Test {
protected:
    // The verdicts that come within the time, taken as the owner would when woken.
    std::vector<qmk::PasswordVerdict> verdicts(std::size_t count, std::chrono::milliseconds timeout = 60s)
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

    // While held, the checking thread stops in `ready` after its next verdict and begins no other check.
    void hold(bool held)
    {
        const std::lock_guard lock(m_mutex);
        m_held = held;
        m_woken.notify_all();
    }
    void waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        m_woken.wait(lock, [this] { return m_holding; });
    }

    const std::string m_hash = qmk::HashPassword("secret").value();
    std::mutex m_mutex;
    std::condition_variable m_woken;
    std::thread::id m_readyThread;
    bool m_held = false;
    bool m_holding = false;
    qmk::PasswordChecker m_checker{[this] {
        std::unique_lock lock(m_mutex);
        m_readyThread = std::this_thread::get_id();
        m_woken.notify_all();
        m_holding = m_held;
        m_woken.wait(lock, [this] { return !m_held; });
        m_holding = false;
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

TEST_F(Checker, DropsTheChecksNotBegun)
{
    // The thread is held after the first verdict, so checks 2 to 20 have not begun when they are dropped.
    hold(true);
    for (qmk::CheckTicket ticket = 1; ticket <= 20; ++ticket)
        m_checker.Submit({ticket, m_hash, "wrong"});
    waitUntilHeld();
    m_checker.DropWaiting();
    hold(false);
    // Verdicts come in the order asked: the one after the first is that of a check submitted afterwards.
    m_checker.Submit({21, "pw", "pw"});
    const std::vector<qmk::PasswordVerdict> taken = verdicts(2);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].ticket, 1u);
    EXPECT_EQ(taken[1].ticket, 21u);
}

TEST(PasswordCheckerEnd, BeginsNoCheckBeyondTheOneInHand)
{
    const std::string hash = qmk::HashPassword("secret").value();
    std::atomic<int> checked = 0;
    {
        qmk::PasswordChecker checker([&] { ++checked; });
        for (qmk::CheckTicket ticket = 1; ticket <= 20; ++ticket)
            checker.Submit({ticket, hash, "wrong"});
    }
    // Ending waited for the first check if it was in hand; a second could have begun only had this thread
    // stood still for the whole of a hash between its last submit and the end.
    EXPECT_LE(checked, 2);
}

} // namespace
