// The checking thread: takes one waiting check at a time, hashes outside the lock, hands the verdict back.
#include "PasswordChecker.h"

#include "StoredPassword.h"

#include <utility>

namespace qmk {

// m_thread is constructed last, so Run starts only once the mutex, queues and callback exist.
PasswordChecker::PasswordChecker(std::function<void()> ready)
    : m_ready(std::move(ready)), m_thread([this](std::stop_token stop) { Run(stop); })
{
}

PasswordChecker::~PasswordChecker()
{
    // Clearing first matters: on stop, the wait still returns true while checks are queued.
    // Without this, the joining destructor would hash every queued check; only the check in hand
    // finishes and calls `ready`.
    DropWaiting();
}

void PasswordChecker::Submit(PasswordCheck check)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(check));
    }
    m_wake.notify_one();
}

void PasswordChecker::DropWaiting()
{
    const std::lock_guard lock(m_mutex);
    m_waiting.clear();
}

std::vector<PasswordVerdict> PasswordChecker::TakeVerdicts()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_verdicts, {});
}

void PasswordChecker::Run(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return !m_waiting.empty(); })) {
        const PasswordCheck check = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The hash runs unlocked, so Submit and TakeVerdicts are not held up for its duration.
        lock.unlock();
        const bool matches = PasswordMatches(check.stored, check.candidate);
        lock.lock();
        m_verdicts.push_back({check.ticket, matches});
        // `ready` runs with the lock released, so a callback that ends up in TakeVerdicts cannot
        // deadlock on m_mutex.
        lock.unlock();
        m_ready();
        lock.lock();
    }
}

} // namespace qmk
