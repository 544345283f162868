// Hands work from worker threads to the thread of a window: synchronously (send) or queued (post).
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace qmk {

// Worker threads never touch a window directly; they give it callables through this port, which run
// on the thread the target object lives on (the user-interface thread for a window).
class UiPort {
public:
    explicit UiPort(QObject* target);

    // Runs `call` on the target's thread and waits until it has returned; a direct call when the
    // caller is already on that thread (waiting for itself would never end). When the target is gone
    // nothing runs.
    void send(const std::function<void()>& call) const;

    // The same, with the callable's result; an empty result when the target is gone.
    template <class Call>
    auto sendFor(Call&& call) const -> std::optional<std::invoke_result_t<Call>>
    {
        std::optional<std::invoke_result_t<Call>> result;
        send([&] { result.emplace(call()); });
        return result;
    }

    // Queues `call` for the target's thread and returns at once; it runs from the target's event
    // loop, also when the caller is on that thread. Dropped when the target is gone by then.
    void post(std::function<void()> call) const;

    bool onTargetThread() const;

private:
    QPointer<QObject> m_target;
};

} // namespace qmk
