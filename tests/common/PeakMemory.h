// How far the process's resident memory rose above its level at the start of a measurement.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

class PeakMemoryGrowth {
public:
    // Resets the kernel's high-water mark, so the peak counts from here.
    PeakMemoryGrowth()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = Read("VmRSS:");
    }

    std::int64_t bytes() const { return Read("VmHWM:") - m_start; }

    // A memory field of /proc/self/status in bytes, e.g. "VmHWM:" or "VmRSS:".
    static std::int64_t Read(const std::string& field)
    {
        std::ifstream status("/proc/self/status");
        std::string name;
        std::int64_t kilobytes = 0;
        while (status >> name) {
            if (name == field && status >> kilobytes)
                return kilobytes * 1024;
            status.ignore(1 << 10, '\n');
        }
        return 0;
    }

private:
    std::int64_t m_start = 0;
};
