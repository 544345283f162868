// The processor time the calling thread, or the whole process, has used: a bound on it holds however
// loaded the machine is, where a bound on the wall clock does not.
#pragma once

#include <chrono>
#include <ctime>

inline std::chrono::nanoseconds CpuClock(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

inline std::chrono::nanoseconds ThreadCpuTime()
{
    return CpuClock(CLOCK_THREAD_CPUTIME_ID);
}

// Every thread's, for work the calling thread hands to others (a worker, a detached decode).
inline std::chrono::nanoseconds ProcessCpuTime()
{
    return CpuClock(CLOCK_PROCESS_CPUTIME_ID);
}
