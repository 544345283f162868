// Answers the modal windows a test opens, one scripted action per window, in the order they appear.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

// Each new modal window gets the next action, run from the event loop so that it may open further
// modal windows of its own. A window left without an action is closed after a few seconds and
// reported as a failure, so a broken script cannot hang the test.
class AnswerKeyModalScript {
public:
    using Action = std::function<void(QDialog* window)>;

    AnswerKeyModalScript()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(5);
    }

    AnswerKeyModalScript& then(Action action)
    {
        m_actions.push_back(std::move(action));
        return *this;
    }
    bool done() const { return m_actions.empty(); }
    int windowsSeen() const { return static_cast<int>(m_handled.size()); }

private:
    static constexpr int kPatienceMs = 5000;

    bool handled(QWidget* window) const
    {
        for (const auto& seen : m_handled) {
            if (seen == window)
                return true;
        }
        return false;
    }

    void poll()
    {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || handled(window))
            return;
        if (m_actions.empty()) {
            if (m_waitingFor != window) {
                m_waitingFor = window;
                m_waiting.start();
            } else if (m_waiting.elapsed() > kPatienceMs) {
                ADD_FAILURE() << "no scripted action for " << window->objectName().toStdString();
                m_handled.emplace_back(window);
                window->reject();
            }
            return;
        }
        m_handled.emplace_back(window);
        QTimer::singleShot(0, window, [action = std::move(m_actions.front()), window] { action(window); });
        m_actions.pop_front();
    }

    QTimer m_poll;
    std::deque<Action> m_actions;
    std::vector<QPointer<QWidget>> m_handled;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_waiting;
};
