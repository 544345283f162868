// What a window asks for (a decoded picture, a preview of one), built on a detached thread so that the
// window never waits for it, and handed back to the window's thread.
#include "DetachedBuilder.h"

#include "DetachedWork.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace qmk {

// Shared by the window and the builder's thread, which outlives the window when a decode does.
struct DetachedBuilds::State {
    struct Request {
        std::uint64_t number = 0;
        Build build;
    };

    std::mutex mutex;
    Post post;
    bool abandoned = false;          // the window is gone: nothing is posted any more
    bool building = false;           // the builder's thread is at work, or queued for
    DetachedTicket ticket = 0;       // the builder's thread, taken back while it is only queued
    std::optional<Request> waiting;  // the newest request, not yet begun
    std::stop_source current;        // of the request being built, or of the last one built
    std::uint64_t newest = 0;        // the number of the newest request
    std::uint64_t settled = 0;       // requests up to this number are handed over or dropped
};

// The builder's thread: builds what is waiting until nothing is. A result is handed to the window
// only when no newer request waits; the hand-over is queued under the lock, so the window cannot go
// away meanwhile.
void DetachedBuilds::BuildWaiting(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    while (state->waiting && !state->abandoned) {
        State::Request request = std::move(*state->waiting);
        state->waiting.reset();
        state->current = std::stop_source();
        const std::stop_token stop = state->current.get_token();
        lock.unlock();
        std::function<void()> handOver = request.build(stop);
        lock.lock();
        if (state->abandoned || state->waiting) {
            // A dropped result (a whole decoded picture) is let go of outside the lock, which the
            // window's thread takes to make its next request.
            lock.unlock();
            handOver = nullptr;
            lock.lock();
            continue;
        }
        state->post([state, number = request.number, handOver = std::move(handOver)] {
            {
                std::lock_guard settling(state->mutex);
                if (state->abandoned || number != state->newest || number <= state->settled)
                    return;
                state->settled = number;
            }
            handOver();
        });
    }
    state->building = false;
}

DetachedBuilds::DetachedBuilds(Post post) : m_state(std::make_shared<State>())
{
    m_state->post = std::move(post);
}

DetachedBuilds::~DetachedBuilds()
{
    std::lock_guard lock(m_state->mutex);
    m_state->abandoned = true;
    m_state->waiting.reset();
    m_state->current.request_stop();
    if (m_state->building)
        WithdrawDetached(m_state->ticket);
}

void DetachedBuilds::request(Build build, const std::function<void()>& unbuilt)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->waiting = State::Request{++m_state->newest, std::move(build)};
        m_state->current.request_stop();  // the build under way would be dropped
        if (m_state->building)
            return;
        m_state->building = true;
    }
    const std::optional<DetachedTicket> ticket = StartDetached([state = m_state] { BuildWaiting(state); });
    std::optional<State::Request> notStarted;  // let go of after the lock
    {
        std::lock_guard lock(m_state->mutex);
        if (ticket) {
            m_state->ticket = *ticket;
            return;
        }
        m_state->building = false;
        m_state->settled = m_state->newest;
        notStarted.swap(m_state->waiting);
    }
    unbuilt();
}

void DetachedBuilds::drop()
{
    std::lock_guard lock(m_state->mutex);
    m_state->waiting.reset();
    m_state->current.request_stop();
    m_state->settled = m_state->newest;
}

bool DetachedBuilds::pending() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->settled != m_state->newest;
}

} // namespace qmk
