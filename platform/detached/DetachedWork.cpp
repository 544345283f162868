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

// Detached threads up to a ceiling and the work waiting for them. A thread takes up queued work when
// its own has ended, and counts itself out only when none is left, so queued work always has a thread
// coming.
struct Lane {
    Lane(int ceiling, bool gated) : ceiling(ceiling), gated(gated) {}

    const int ceiling;
    const bool gated;  // its work waits at a test's gate before it begins
    int threads = 0;
    std::deque<Queued> queued;
};

// The lane of the ceiling's work and that of work alone, under one lock.
struct Detached {
    std::mutex mutex;
    std::condition_variable changed;  // a thread has ended, or the gate has opened
    Lane shared{kMaxDetachedThreads, true};
    Lane alone{kMaxDetachedAlone, false};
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

void RunDetached(Detached& detached, Lane& lane, std::function<void()> work)
{
    for (;;) {
        if (lane.gated)
            PassGate(detached);
        work();
        work = nullptr;  // what the work holds goes before the thread counts itself out
        std::lock_guard lock(detached.mutex);
        if (lane.queued.empty()) {
            --lane.threads;
            detached.changed.notify_all();
            return;
        }
        work = std::move(lane.queued.front().work);
        lane.queued.pop_front();
    }
}

// Runs `work` on a thread of `lane`, or queues it while the lane's ceiling is reached.
std::optional<DetachedTicket> Start(Detached& detached, Lane& lane, std::function<void()> work)
{
    std::unique_lock lock(detached.mutex);
    const DetachedTicket ticket = ++detached.lastTicket;
    if (lane.threads >= lane.ceiling) {
        lane.queued.push_back({ticket, std::move(work)});
        return ticket;
    }
    ++lane.threads;
    lock.unlock();
    try {
        std::thread([&detached, &lane, work = std::move(work)]() mutable {
            RunDetached(detached, lane, std::move(work));
        }).detach();
        return ticket;
    } catch (const std::system_error&) {
        lock.lock();
        --lane.threads;
        detached.changed.notify_all();
        return std::nullopt;
    }
}

} // namespace

std::optional<DetachedTicket> StartDetached(std::function<void()> work)
{
    Detached& detached = State();
    return Start(detached, detached.shared, std::move(work));
}

bool StartDetachedAlone(std::function<void()> work)
{
    Detached& detached = State();
    return Start(detached, detached.alone, std::move(work)).has_value();
}

bool WithdrawDetached(DetachedTicket ticket)
{
    Detached& detached = State();
    std::function<void()> withdrawn;  // let go of after the lock: it may hold what takes other locks
    std::lock_guard lock(detached.mutex);
    std::deque<Queued>& queue = detached.shared.queued;
    const auto queued = std::ranges::find(queue, ticket, &Queued::ticket);
    if (queued == queue.end())
        return false;
    withdrawn = std::move(queued->work);
    queue.erase(queued);
    return true;
}

DetachedCounts CountDetached()
{
    Detached& detached = State();
    std::lock_guard lock(detached.mutex);
    return {detached.shared.threads, static_cast<int>(detached.shared.queued.size()), detached.alone.threads,
            static_cast<int>(detached.alone.queued.size())};
}

bool WaitForDetached(std::chrono::milliseconds limit)
{
    Detached& detached = State();
    std::unique_lock lock(detached.mutex);
    return detached.changed.wait_for(lock, limit, [&] { return detached.shared.threads == 0 && detached.alone.threads == 0; });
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
