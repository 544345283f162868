// Detached work: at most a fixed number of threads, the rest queued in order and taken back at will,
// and a program that ends while some still runs.
#include "DetachedWork.h"

#include "EventLoopTurns.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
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

// A backstop only: every wait below ends on a condition long before.
constexpr auto kBackstop = std::chrono::minutes(1);

} // namespace

// The ceiling's works hold their threads until the test lets them end. Queued work runs in the order it
// was queued: once the first thread is let go, it takes the queued works up one after another while
// every other thread is still held, so the order they ran in is the order they were taken in.
TEST(DetachedWork, RunsAtMostTheCeilingAtOnceAndQueuesTheRestInOrder)
{
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    RanWorks ran;
    std::vector<std::promise<void>> holds(qmk::kMaxDetachedThreads);
    std::vector<qmk::DetachedTicket> tickets;
    for (int i = 0; i < qmk::kMaxDetachedThreads; ++i) {
        tickets.push_back(qmk::StartDetached([held = holds[i].get_future().share(), work = ran.work(i)] {
            held.wait();
            work();
        }).value());
    }
    const int started = qmk::kMaxDetachedThreads + 5;
    for (int i = qmk::kMaxDetachedThreads; i < started; ++i)
        tickets.push_back(qmk::StartDetached(ran.work(i)).value());
    EXPECT_EQ(qmk::CountDetached().threads, qmk::kMaxDetachedThreads);
    EXPECT_EQ(qmk::CountDetached().queued, 5);
    EXPECT_FALSE(qmk::WithdrawDetached(tickets[0])); // on its thread, held
    const int withdrawn = started - 3;
    EXPECT_TRUE(qmk::WithdrawDetached(tickets[withdrawn]));
    EXPECT_FALSE(qmk::WithdrawDetached(tickets[withdrawn]));
    EXPECT_EQ(qmk::CountDetached().queued, 4);

    holds[0].set_value();
    ASSERT_TRUE(RunEventsUntil([&] { return ran.numbers().size() == 5; }, kBackstop));
    const int k = qmk::kMaxDetachedThreads;
    EXPECT_EQ(ran.numbers(), (std::vector<int>{0, k, k + 1, k + 3, k + 4}));
    EXPECT_EQ(qmk::CountDetached().queued, 0);
    EXPECT_EQ(qmk::CountDetached().threads, qmk::kMaxDetachedThreads - 1);

    for (int i = 1; i < qmk::kMaxDetachedThreads; ++i)
        holds[i].set_value();
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    EXPECT_EQ(ran.numbers().size(), static_cast<std::size_t>(started - 1));
}

// Work on a thread of its own runs while the ceiling's threads are all held and work is queued, passes no
// test gate, and is waited for at the program's end like the rest.
TEST(DetachedWork, WorkAloneRunsBesideAFullCeilingAndIsWaitedForAtTheEnd)
{
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    std::optional<qmk::ScopedDetachedGate> gate(std::in_place);
    for (int i = 0; i <= qmk::kMaxDetachedThreads; ++i)
        ASSERT_TRUE(qmk::StartDetached([] {}));
    std::promise<void> ran;
    std::promise<void> release;
    ASSERT_TRUE(qmk::StartDetachedAlone([&ran, released = release.get_future().share()] {
        ran.set_value();
        released.wait();
    }));
    ran.get_future().wait();
    EXPECT_EQ(qmk::CountDetached().alone, 1);

    gate->open();
    ASSERT_TRUE(RunEventsUntil([] { return qmk::CountDetached().threads == 0; }, kBackstop));
    EXPECT_FALSE(qmk::WaitForDetached(std::chrono::milliseconds(50)));  // the work alone still runs
    release.set_value();
    EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    EXPECT_EQ(qmk::CountDetached().alone, 0);
}

// An import given up goes on until its reader's limits end it: imports started and given up again and
// again run no more than the ceiling of work alone at once. The rest wait in order, each taken up by
// the first of those threads to become free.
TEST(DetachedWork, WorkAloneRunsAtMostItsCeilingAtOnceAndQueuesTheRestInOrder)
{
    ASSERT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    constexpr int kImports = 8;
    RanWorks ran;
    std::vector<std::promise<void>> holds(qmk::kMaxDetachedAlone);
    for (int i = 0; i < kImports; ++i) {
        std::function<void()> work = ran.work(i);
        if (i < qmk::kMaxDetachedAlone)
            work = [held = holds[i].get_future().share(), work] {
                held.wait();
                work();
            };
        ASSERT_TRUE(qmk::StartDetachedAlone(work));
    }
    EXPECT_EQ(qmk::CountDetached().alone, qmk::kMaxDetachedAlone);
    EXPECT_EQ(qmk::CountDetached().queuedAlone, kImports - qmk::kMaxDetachedAlone);

    holds[0].set_value();
    std::vector<int> inOrder{0};
    for (int i = qmk::kMaxDetachedAlone; i < kImports; ++i)
        inOrder.push_back(i);
    ASSERT_TRUE(RunEventsUntil([&] { return ran.numbers().size() == inOrder.size(); }, kBackstop));
    EXPECT_EQ(ran.numbers(), inOrder);
    EXPECT_EQ(qmk::CountDetached().alone, 1);
    for (int i = 1; i < qmk::kMaxDetachedAlone; ++i)
        holds[i].set_value();
    EXPECT_TRUE(qmk::WaitForDetached(std::chrono::seconds(60)));
    EXPECT_EQ(ran.numbers().size(), static_cast<std::size_t>(kImports));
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
