// Hands work from worker threads to the thread of a window: synchronously (send) or queued (post).
#include "UiPort.h"

#include <QMetaObject>
#include <QThread>

namespace qmk {

UiPort::UiPort(QObject* target) : m_target(target) {}

bool UiPort::onTargetThread() const
{
    return m_target && m_target->thread() == QThread::currentThread();
}

void UiPort::send(const std::function<void()>& call) const
{
    QObject* target = m_target.data();
    if (!target)
        return;
    if (target->thread() == QThread::currentThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(target, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void UiPort::post(std::function<void()> call) const
{
    QObject* target = m_target.data();
    if (!target)
        return;
    QMetaObject::invokeMethod(target, std::move(call), Qt::QueuedConnection);
}

} // namespace qmk
