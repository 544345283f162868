// How a test binary ends: as the program does, after the decodes its closed windows left running.
#pragma once

#include "DetachedWork.h"

#include <chrono>

namespace qmk {

// A test that closes a picture window while its picture is still being read leaves that decode
// running on a detached thread; tearing the image library down under it would crash the binary
// after every test has passed. Waits for it as the program's own end does.
inline int EndTestRun(int testResult)
{
    constexpr auto kLastDecode = std::chrono::seconds(60);
    return LeaveAfterDetachedWork(testResult, kLastDecode);
}

} // namespace qmk
