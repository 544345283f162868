// What a window asks to be built on a detached thread: only the newest request reaches it, and requests
// nobody will be shown any more are stopped.
#include "DetachedBuilder.h"

#include "DetachedWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Builder = qmk::DetachedBuilder<int>;
using namespace std::chrono_literals;

// A backstop only: every wait below ends on a condition long before.
constexpr auto kBackstop = 60s;

// Builds that wait at a gate the test opens, counting those begun.
class GatedBuilds {
public:
    Builder::Build build(int result)
    {
        return [this, result](std::stop_token) {
            {
                std::lock_guard lock(m_mutex);
                ++m_begun;
            }
            m_changed.notify_all();
            m_gate.wait();
            return result;
        };
    }
    void open() { m_opener.set_value(); }
    bool begun(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kBackstop, [&] { return m_begun == count; });
    }
    int begun()
    {
        std::lock_guard lock(m_mutex);
        return m_begun;
    }

private:
    std::promise<void> m_opener;
    std::shared_future<void> m_gate = m_opener.get_future().share();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_begun = 0;
};

// Calls posted to the window, run when the test serves them.
class PostedCalls {
public:
    Builder::Post post()
    {
        return [this](std::function<void()> call) {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(std::move(call));
        };
    }
    // Once every build has ended, runs what they posted.
    void serve()
    {
        ASSERT_TRUE(qmk::WaitForDetached(kBackstop));
        std::lock_guard lock(m_mutex);
        for (const auto& call : m_calls)
            call();
        m_calls.clear();
    }
    bool empty()
    {
        std::lock_guard lock(m_mutex);
        return m_calls.empty();
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_calls;
};

} // namespace

TEST(DetachedBuilder, OnlyTheNewestRequestIsShownAndNothingOnceDroppedOrGone)
{
    PostedCalls window;
    std::vector<int> shown;
    const Builder::Show show = [&](const int& result) { shown.push_back(result); };
    Builder builder(window.post(), -1);

    // The first is being built when two more come: the second is never begun, the first is dropped.
    GatedBuilds slow;
    builder.request(slow.build(1), show);
    ASSERT_TRUE(slow.begun(1));
    builder.request(slow.build(2), show);
    builder.request(slow.build(3), show);
    EXPECT_TRUE(builder.pending());
    slow.open();
    window.serve();
    EXPECT_EQ(shown, std::vector<int>{3});
    EXPECT_EQ(slow.begun(), 2);
    EXPECT_FALSE(builder.pending());

    // Dropped before it arrived: a closing window.
    GatedBuilds dropped;
    builder.request(dropped.build(4), show);
    builder.drop();
    EXPECT_FALSE(builder.pending());
    dropped.open();
    window.serve();
    EXPECT_EQ(shown, std::vector<int>{3});

    // The window is gone while the build goes on: nothing is posted to it.
    GatedBuilds orphaned;
    auto gone = std::make_unique<Builder>(window.post(), -1);
    gone->request(orphaned.build(5), show);
    ASSERT_TRUE(orphaned.begun(1));
    gone.reset();
    orphaned.open();
    ASSERT_TRUE(qmk::WaitForDetached(kBackstop));
    EXPECT_TRUE(window.empty());
}

// A build waits on its stop token as a decode waits for its share of the decode memory: a newer
// request, a drop and a window that goes each end that wait at once. A build that was never stopped
// would wait out the backstop and report it.
TEST(DetachedBuilder, ARequestNoLongerWantedIsStoppedWhileItIsBuilt)
{
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<Builder>& builder, const Builder::Show& show)> unwant;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"a newer request", [](auto& builder, const auto& show) { builder->request([](std::stop_token) { return 2; }, show); },
         {2}},
        {"a drop", [](auto& builder, const auto&) { builder->drop(); }, {}},
        {"the window gone", [](auto& builder, const auto&) { builder.reset(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PostedCalls window;
        std::vector<int> shown;
        const Builder::Show show = [&](const int& result) { shown.push_back(result); };
        auto builder = std::make_unique<Builder>(window.post(), -1);
        std::promise<void> waiting;
        std::promise<bool> stopped;
        builder->request(
            [&](std::stop_token stop) {
                std::mutex mutex;
                std::condition_variable_any never;
                std::unique_lock lock(mutex);
                waiting.set_value();
                never.wait_for(lock, stop, kBackstop, [] { return false; });
                stopped.set_value(stop.stop_requested());
                return 1;
            },
            show);
        waiting.get_future().wait();
        c.unwant(builder, show);
        EXPECT_TRUE(stopped.get_future().get());
        window.serve();
        EXPECT_EQ(shown, c.shown);
    }
}
