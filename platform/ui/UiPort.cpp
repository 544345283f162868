// Hands work from worker threads to the thread of a window: synchronously (send) or queued (post).
#include "UiPort.h"

#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace qmk {
namespace {

// A caller holds this lock while it queues a call, and the call takes it first when it runs: what
// the caller wrote up to the queued call itself is thus ordered before the call also for tools that
// cannot see inside Qt's event queue (the thread sanitizer).
std::mutex g_handOver;

void TakeOver()
{
    std::lock_guard lock(g_handOver);
}

template <class Call>
void Queue(QObject* target, Call call)
{
    std::lock_guard lock(g_handOver);
    QMetaObject::invokeMethod(
        target,
        [call = std::move(call)] {
            TakeOver();
            call();
        },
        Qt::QueuedConnection);
}

// The end of a sent call: reached when the queued call has run and been destroyed, or has been
// destroyed unrun because its target went away.
struct Completion {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

struct FinishOnDestroy {
    explicit FinishOnDestroy(std::shared_ptr<Completion> completion) : m_completion(std::move(completion)) {}
    ~FinishOnDestroy()
    {
        {
            std::lock_guard lock(m_completion->mutex);
            m_completion->done = true;
        }
        m_completion->finished.notify_all();
    }
    FinishOnDestroy(const FinishOnDestroy&) = delete;
    FinishOnDestroy& operator=(const FinishOnDestroy&) = delete;

private:
    std::shared_ptr<Completion> m_completion;
};

} // namespace

UiPort::UiPort(QObject* target) : m_target(target) {}

bool UiPort::onTargetThread() const
{
    return m_target && m_target->thread() == QThread::currentThread();
}

// Queued, then waited for on a condition of our own rather than Qt's blocking connection: the sent
// call and everything it captures are destroyed on the target's thread before the caller goes on.
void UiPort::send(const std::function<void()>& call) const
{
    QObject* target = m_target.data();
    if (!target)
        return;
    if (target->thread() == QThread::currentThread()) {
        call();
        return;
    }
    auto completion = std::make_shared<Completion>();
    auto finisher = std::make_shared<FinishOnDestroy>(completion);
    Queue(target, [&call, finisher] { call(); });
    finisher.reset();
    std::unique_lock lock(completion->mutex);
    completion->finished.wait(lock, [&] { return completion->done; });
}

void UiPort::post(std::function<void()> call) const
{
    QObject* target = m_target.data();
    if (!target)
        return;
    Queue(target, std::move(call));
}

} // namespace qmk
