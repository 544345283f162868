// The image-folder window's previews, built on a thread of their own so that the window never waits
// for a decode.
#include "PreviewBuilder.h"

#include "DetachedWork.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace {

constexpr const char* kNoThread = "系统资源不足，图片无法显示";

} // namespace

// Shared by the window and the builder's thread, which outlives the window when a decode does.
struct PreviewBuilder::State {
    struct Request {
        std::uint64_t number = 0;
        Build build;
        Show show;
    };

    std::mutex mutex;
    Post post;
    bool abandoned = false;          // the window is gone: nothing is posted any more
    bool building = false;           // the builder's thread is at work, or queued for
    qmk::DetachedTicket ticket = 0;  // the builder's thread, taken back while it is only queued
    std::optional<Request> waiting;  // the newest request, not yet begun
    std::uint64_t newest = 0;        // the number of the newest request
    std::uint64_t settled = 0;       // requests up to this number are shown or dropped
};

// The builder's thread: builds what is waiting until nothing is. A preview is handed to the window
// only when no newer request waits; the hand-over is queued under the lock, so the window cannot go
// away meanwhile.
void PreviewBuilder::BuildWaiting(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    while (state->waiting && !state->abandoned) {
        State::Request request = std::move(*state->waiting);
        state->waiting.reset();
        lock.unlock();
        FolderPreview preview = request.build();
        lock.lock();
        if (state->abandoned || state->waiting)
            continue;
        state->post([state, number = request.number, show = std::move(request.show), preview = std::move(preview)] {
            {
                std::lock_guard shown(state->mutex);
                if (state->abandoned || number != state->newest || number <= state->settled)
                    return;
                state->settled = number;
            }
            show(preview);
        });
    }
    state->building = false;
}

PreviewBuilder::PreviewBuilder(Post post) : m_state(std::make_shared<State>())
{
    m_state->post = std::move(post);
}

PreviewBuilder::~PreviewBuilder()
{
    std::lock_guard lock(m_state->mutex);
    m_state->abandoned = true;
    m_state->waiting.reset();
    if (m_state->building)
        qmk::WithdrawDetached(m_state->ticket);
}

void PreviewBuilder::request(Build build, Show show)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->waiting = State::Request{++m_state->newest, std::move(build), std::move(show)};
        if (m_state->building)
            return;
        m_state->building = true;
    }
    const std::optional<qmk::DetachedTicket> ticket = qmk::StartDetached([state = m_state] { BuildWaiting(state); });
    std::optional<State::Request> unbuilt;
    {
        std::lock_guard lock(m_state->mutex);
        if (ticket) {
            m_state->ticket = *ticket;
            return;
        }
        m_state->building = false;
        m_state->settled = m_state->newest;
        unbuilt.swap(m_state->waiting);
    }
    unbuilt->show({cv::Mat(), kNoThread});
}

void PreviewBuilder::drop()
{
    std::lock_guard lock(m_state->mutex);
    m_state->waiting.reset();
    m_state->settled = m_state->newest;
}

bool PreviewBuilder::pending() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->settled != m_state->newest;
}
