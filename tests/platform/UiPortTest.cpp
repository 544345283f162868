// Calls handed from worker threads to the user-interface thread, waited for or queued.
#include "UiPort.h"

#include "EventLoopTurns.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

using qmk::UiPort;

// send blocks the worker until the call has run. The main thread must therefore turn its event
// loop meanwhile, or the worker would never return.
TEST(UiPort, SendFromAWorkerRunsOnTheTargetThreadAndWaits)
{
    QObject target;
    UiPort port(&target);
    QThread* ranOn = nullptr;
    std::atomic<bool> returned = false;
    int afterSend = 0;
    std::thread worker([&] {
        port.send([&] { ranOn = QThread::currentThread(); });
        afterSend = ranOn ? 1 : -1; // the call has run by the time send returns
        returned = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(ranOn, target.thread());
    EXPECT_EQ(afterSend, 1);
}

// On the target's own thread, send and sendFor run the call at once, without turning the event
// loop.
TEST(UiPort, SendOnTheTargetThreadIsADirectCall)
{
    QObject target;
    UiPort port(&target);
    bool ran = false;
    port.send([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(port.sendFor([] { return 42; }), 42);
}

TEST(UiPort, SendForCarriesTheResultBackToTheWorker)
{
    QObject target;
    UiPort port(&target);
    std::optional<int> result;
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        // sendFor waits as send does and hands the call's return value back to the worker.
        result = port.sendFor([] { return 7; });
        returned = true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(result, 7);
}

TEST(UiPort, PostRunsLaterFromTheEventLoopInOrder)
{
    QObject target;
    UiPort port(&target);
    std::vector<int> order;
    port.post([&] { order.push_back(1); });
    port.post([&] { order.push_back(2); });
    // post only queues: nothing runs before events are processed, and then the calls run in the
    // order posted.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(RunEventsUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(UiPort, NothingRunsOnceTheTargetIsGone)
{
    auto target = std::make_unique<QObject>();
    UiPort port(target.get());
    // With the target destroyed, no call runs by any route, and sendFor gives nothing instead of a
    // result.
    target.reset();
    bool ran = false;
    port.send([&] { ran = true; });
    port.post([&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(port.sendFor([] { return 1; }), std::nullopt);
}
