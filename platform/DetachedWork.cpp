// Work on threads nobody joins, for calls that cannot be stopped (an image library's decoder) where
// no window and no run may wait for one.
#include "DetachedWork.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace qmk {
namespace {

// The detached threads still running; each one's last act is to count itself out.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

// Never destroyed: the last detached thread may count itself out while the program ends.
Running& Threads()
{
    static auto* running = new Running;
    return *running;
}

} // namespace

bool StartDetached(std::function<void()> work)
{
    Running& running = Threads();
    {
        std::lock_guard lock(running.mutex);
        ++running.count;
    }
    try {
        std::thread([work = std::move(work), &running]() mutable {
            work();
            work = nullptr;  // what the work holds goes before it counts itself out
            std::lock_guard lock(running.mutex);
            --running.count;
            running.ended.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error&) {
        std::lock_guard lock(running.mutex);
        --running.count;
        return false;
    }
}

bool WaitForDetached(std::chrono::milliseconds limit)
{
    Running& running = Threads();
    std::unique_lock lock(running.mutex);
    return running.ended.wait_for(lock, limit, [&] { return running.count == 0; });
}

} // namespace qmk
