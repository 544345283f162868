// Detached work: at most a fixed number of threads, the rest queued in order and taken back at will,
// and a program that ends while some still runs.
#include "DetachedWork.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The numbers of the works that ran.
class RanWorks {
public:
    std::function<void()> work(int number)
    {
        return [this, number] {
            std::lock_guard lock(m_mutex);
            m_ran.push_back(number);
        };
    }
    std::vector<int> numbers()
    {
        std::lock_guard lock(m_mutex);
        return m_ran;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_ran;
};

// Waits until `holds`, with a generous limit only as a backstop.
bool EventuallyHolds(const std::function<bool()>& holds)
{
    for (int i = 0; i < 60'000; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return holds();
}

} // namespace

TEST(DetachedWork, RunsAtMostTheCeilingAtOnceAndQueuesTheRest)
{
    RanWorks ran;
    std::vector<qmk::DetachedTicket> tickets;
    const int started = qmk::kMaxDetachedThreads + 3;
    {
        qmk::ScopedDetachedGate gate;
        for (int i = 0; i < started; ++i)
            tickets.push_back(qmk::StartDetached(ran.work(i)).value());
        ASSERT_TRUE(EventuallyHolds([&] { return gate.held() == qmk::kMaxDetachedThreads; }));
        EXPECT_EQ(qmk::CountDetached().threads, qmk::kMaxDetachedThreads);
        EXPECT_EQ(qmk::CountDetached().queued, 3);
        EXPECT_FALSE(qmk::WithdrawDetached(tickets[0])); // on its thread, held at the gate
        EXPECT_TRUE(qmk::WithdrawDetached(tickets[started - 2]));
        EXPECT_FALSE(qmk::WithdrawDetached(tickets[started - 2]));
        EXPECT_EQ(qmk::CountDetached().queued, 2);
    }
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    std::vector<int> numbers = ran.numbers();
    std::ranges::sort(numbers);
    std::vector<int> expected(started);
    std::iota(expected.begin(), expected.end(), 0);
    expected.erase(expected.end() - 2);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(qmk::CountDetached().queued, 0);
}

// The program's last act: with work still running it ends without the teardown (here an exit
// handler) that would pull the libraries from under that work; with none it ends as usual.
TEST(DetachedWorkDeathTest, AProgramEndsWithoutTeardownOnlyWhileWorkStillRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto end = [](bool workRuns) {
        std::atexit([] { std::fputs("torn down", stderr); });
        std::optional<qmk::ScopedDetachedGate> holdsTheWork;
        if (workRuns) {
            holdsTheWork.emplace();
            qmk::StartDetached([] {});
        }
        std::exit(qmk::LeaveAfterDetachedWork(3, std::chrono::milliseconds(100)));
    };
    EXPECT_EXIT(end(true), ::testing::ExitedWithCode(3), ::testing::Not(::testing::HasSubstr("torn down")));
    EXPECT_EXIT(end(false), ::testing::ExitedWithCode(3), ::testing::HasSubstr("torn down"));
}
