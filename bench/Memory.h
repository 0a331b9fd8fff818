#pragma once

// The resident memory of the benchmark's own process, for the figures of memory
// beside the times.

#include <malloc.h>

#include <fstream>
#include <string>

namespace BenchMemory {

// A line of /proc/self/status in MB: VmRSS (resident now) or VmHWM (its peak).
inline double statusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    return 0;
}

// Starts the peak of resident memory again from the present size, once the memory
// freed before has gone back to the system.
inline void resetPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace BenchMemory
