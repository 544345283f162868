// Work on threads nobody joins, for calls that cannot be stopped (an image library's decoder) where
// no window and no run may wait for one.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace qmk {

// At most this many detached threads run at once, so that stops and closes repeated while decodes
// run cannot pile decodes (and their pictures) up: during a run the folder window's eight workers and
// its region and analysis windows each have one (its previews are refused while a run goes); more
// work waits its turn.
inline constexpr int kMaxDetachedThreads = 10;

// Work alone (StartDetachedAlone) has a ceiling of its own, for the same reason: an import the
// teacher gave up goes on until its reader's limits end it, and imports started and given up again
// and again would pile readers up, each with its helper program. The import in hand and one given up
// run at once; a further one waits for one of them to end.
inline constexpr int kMaxDetachedAlone = 2;

// One piece of detached work, for taking it back while it waits for a thread.
using DetachedTicket = std::uint64_t;

// Runs `work` on a detached thread: at once while fewer than kMaxDetachedThreads run, otherwise on the
// first one to become free (queued until then, in order). None when no thread could be started, and
// nothing runs then. The work must own everything it touches and let no exception out.
std::optional<DetachedTicket> StartDetached(std::function<void()> work);

// Runs `work` on a detached thread outside the ceiling of StartDetached, for work that must not wait
// behind decodes (a file the teacher chose to import): at once while fewer than kMaxDetachedAlone such
// threads run, otherwise on the first of them to become free (queued until then, in order). The end of
// the program waits for it as for the others. False when no thread could be started, and nothing runs
// then.
bool StartDetachedAlone(std::function<void()> work);

// Takes back work still queued, which then never runs; false once it has begun.
bool WithdrawDetached(DetachedTicket ticket);

struct DetachedCounts {
    int threads = 0;      // running their work, or about to
    int queued = 0;       // waiting for one of them
    int alone = 0;        // started by StartDetachedAlone and running
    int queuedAlone = 0;  // waiting for one of those
};
DetachedCounts CountDetached();

// Waits until no detached work runs any more, at most `limit`; true when none runs.
bool WaitForDetached(std::chrono::milliseconds limit);

// For the end of main(): returns `exitCode` once no detached work runs, so that the program ends as
// usual. When some still runs after `limit`, ends the process at once with `exitCode` instead: tearing
// the libraries down would pull them from under that work. Whatever the program writes must be
// written before this is called.
int LeaveAfterDetachedWork(int exitCode, std::chrono::milliseconds limit);

// While alive, every detached work of the ceiling waits here before it begins, until the gate opens or `backstop`
// runs out (a test that would hang on a held decode fails instead). For tests that hold a decode
// without guessing how long it takes.
class ScopedDetachedGate {
public:
    explicit ScopedDetachedGate(std::chrono::milliseconds backstop = std::chrono::minutes(1));
    // Opens the gate.
    ~ScopedDetachedGate();
    ScopedDetachedGate(const ScopedDetachedGate&) = delete;
    ScopedDetachedGate& operator=(const ScopedDetachedGate&) = delete;

    // Lets every work held and every later one through.
    void open();
    // The works waiting at the gate now.
    int held() const;
};

} // namespace qmk
