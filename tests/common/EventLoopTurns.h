// The longest turn of the event loop a test runs (how long a window or server stays deaf to its user), and
// the one way the tests wait until something has happened.
#pragma once

#include "CpuTime.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The longest single turn run through turn(), on the wall clock and in work done: the thread's processor
// time, which a busy machine does not stretch as it does the wall clock, so a bound on work holds
// however loaded the machine is.
struct EventLoopTurns {
    std::chrono::milliseconds wall{0};
    std::chrono::milliseconds work{0};

    // One turn of this thread's event loop: the events waiting now, or with `maxTimeMs` those that come
    // within that time too, and the objects handed to deleteLater. Nothing on a thread without one.
    void turn(int maxTimeMs = -1)
    {
        using std::chrono::duration_cast, std::chrono::milliseconds;
        const auto started = std::chrono::steady_clock::now();
        const auto startedWork = ThreadCpuTime();
        if (maxTimeMs < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, maxTimeMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        wall = std::max(wall, duration_cast<milliseconds>(std::chrono::steady_clock::now() - started));
        work = std::max(work, duration_cast<milliseconds>(ThreadCpuTime() - startedWork));
    }

    // For an event loop the test does not turn itself (a window's own, nested one): called at every
    // pass of a zero-interval timer, it takes what passed since the previous call as one turn.
    void beat()
    {
        using std::chrono::duration_cast, std::chrono::milliseconds;
        const auto now = std::chrono::steady_clock::now();
        const auto nowWork = ThreadCpuTime();
        if (m_beaten) {
            wall = std::max(wall, duration_cast<milliseconds>(now - m_lastBeat));
            work = std::max(work, duration_cast<milliseconds>(nowWork - m_lastBeatWork));
        }
        m_beaten = true;
        m_lastBeat = now;
        m_lastBeatWork = nowWork;
    }

    // "longest event-loop turn <wall> ms (<work> ms of work)", for a test's record beside its bounds.
    std::string text() const
    {
        return "longest event-loop turn " + std::to_string(wall.count()) + " ms (" + std::to_string(work.count())
            + " ms of work)";
    }

private:
    bool m_beaten = false;
    std::chrono::steady_clock::time_point m_lastBeat;
    std::chrono::nanoseconds m_lastBeatWork{0};
};

// The longest turn RunEventsUntil has run on this thread; a test that bounds it resets it first.
inline EventLoopTurns& LongestTurn()
{
    static thread_local EventLoopTurns longest;
    return longest;
}

// Runs this thread's event loop, one measured turn at a time, until `done` holds or `limit` has passed;
// returns done(). Every test waits for a condition this way, also on a thread without an event loop,
// where it only checks. Between turns the thread rests a millisecond, so that the work it waits for
// gets a processor. The limit is no bound on how long the work may take: only what never comes runs
// it out, on a machine as busy as can be; a test that bounds the time says so on its own.
inline bool RunEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        LongestTurn().turn(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Runs the event loop for `time`: for a test where time passing is the point, not a condition.
inline void RunEventsFor(std::chrono::milliseconds time)
{
    RunEventsUntil([] { return false; }, time);
}
