// Work on threads nobody joins, for calls that cannot be stopped (an image library's decoder) where
// no window and no run may wait for one.
#include "DetachedWork.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace qmk {
namespace {

struct Queued {
    DetachedTicket ticket = 0;
    std::function<void()> work;
};

// The detached threads and the work waiting for them. A thread takes up queued work when its own has
// ended, and counts itself out only when none is left, so queued work always has a thread coming.
struct Detached {
    std::mutex mutex;
    std::condition_variable changed;  // a thread has ended, or the gate has opened
    int threads = 0;
    int alone = 0;
    std::deque<Queued> queued;
    DetachedTicket lastTicket = 0;
    // A test's gate, see ScopedDetachedGate.
    bool gateClosed = false;
    std::chrono::steady_clock::time_point gateBackstop;
    int held = 0;
};

// Never destroyed: the last detached thread may count itself out while the program ends.
Detached& State()
{
    static auto* detached = new Detached;
    return *detached;
}

void PassGate(Detached& detached)
{
    std::unique_lock lock(detached.mutex);
    if (!detached.gateClosed)
        return;
    ++detached.held;
    detached.changed.wait_until(lock, detached.gateBackstop, [&] { return !detached.gateClosed; });
    --detached.held;
}

void RunDetached(Detached& detached, std::function<void()> work)
{
    for (;;) {
        PassGate(detached);
        work();
        work = nullptr;  // what the work holds goes before the thread counts itself out
        std::lock_guard lock(detached.mutex);
        if (detached.queued.empty()) {
            --detached.threads;
            detached.changed.notify_all();
            return;
        }
        work = std::move(detached.queued.front().work);
        detached.queued.pop_front();
    }
}

} // namespace

std::optional<DetachedTicket> StartDetached(std::function<void()> work)
{
    Detached& detached = State();
    std::unique_lock lock(detached.mutex);
    const DetachedTicket ticket = ++detached.lastTicket;
    if (detached.threads >= kMaxDetachedThreads) {
        detached.queued.push_back({ticket, std::move(work)});
        return ticket;
    }
    ++detached.threads;
    lock.unlock();
    try {
        std::thread([&detached, work = std::move(work)]() mutable { RunDetached(detached, std::move(work)); }).detach();
        return ticket;
    } catch (const std::system_error&) {
        lock.lock();
        --detached.threads;
        detached.changed.notify_all();
        return std::nullopt;
    }
}

bool StartDetachedAlone(std::function<void()> work)
{
    Detached& detached = State();
    const auto countOut = [&detached] {
        std::lock_guard lock(detached.mutex);
        --detached.alone;
        detached.changed.notify_all();
    };
    {
        std::lock_guard lock(detached.mutex);
        ++detached.alone;
    }
    try {
        std::thread([countOut, work = std::move(work)]() mutable {
            work();
            work = nullptr;  // what the work holds goes before the thread counts itself out
            countOut();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        countOut();
        return false;
    }
}

bool WithdrawDetached(DetachedTicket ticket)
{
    Detached& detached = State();
    std::function<void()> withdrawn;  // let go of after the lock: it may hold what takes other locks
    std::lock_guard lock(detached.mutex);
    const auto queued = std::ranges::find(detached.queued, ticket, &Queued::ticket);
    if (queued == detached.queued.end())
        return false;
    withdrawn = std::move(queued->work);
    detached.queued.erase(queued);
    return true;
}

DetachedCounts CountDetached()
{
    Detached& detached = State();
    std::lock_guard lock(detached.mutex);
    return {detached.threads, static_cast<int>(detached.queued.size()), detached.alone};
}

bool WaitForDetached(std::chrono::milliseconds limit)
{
    Detached& detached = State();
    std::unique_lock lock(detached.mutex);
    return detached.changed.wait_for(lock, limit, [&] { return detached.threads == 0 && detached.alone == 0; });
}

int LeaveAfterDetachedWork(int exitCode, std::chrono::milliseconds limit)
{
    if (WaitForDetached(limit))
        return exitCode;
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

ScopedDetachedGate::ScopedDetachedGate(std::chrono::milliseconds backstop)
{
    Detached& detached = State();
    std::lock_guard lock(detached.mutex);
    detached.gateClosed = true;
    detached.gateBackstop = std::chrono::steady_clock::now() + backstop;
}

ScopedDetachedGate::~ScopedDetachedGate()
{
    open();
}

void ScopedDetachedGate::open()
{
    Detached& detached = State();
    std::lock_guard lock(detached.mutex);
    detached.gateClosed = false;
    detached.changed.notify_all();
}

int ScopedDetachedGate::held() const
{
    Detached& detached = State();
    std::lock_guard lock(detached.mutex);
    return detached.held;
}

} // namespace qmk
