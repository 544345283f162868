// Work on threads nobody joins, for calls that cannot be stopped (an image library's decoder) where
// no window and no run may wait for one.
#pragma once

#include <chrono>
#include <functional>

namespace qmk {

// Starts `work` on a thread of its own; false when no thread could be started, and nothing runs then.
// The work must own everything it touches and let no exception out.
bool StartDetached(std::function<void()> work);

// Waits until no detached work runs any more, at most `limit`; true when none runs. The program ends
// only after the last one, so that none runs on while the libraries it uses are torn down.
bool WaitForDetached(std::chrono::milliseconds limit);

} // namespace qmk
