// The processor time the calling thread has used: a time bound on it holds however loaded the machine is.
#pragma once

#include <chrono>
#include <ctime>

inline std::chrono::nanoseconds ThreadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
