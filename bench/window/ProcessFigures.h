#pragma once
// What a benchmark process reads of itself: a monotonic clock, its CPU clocks and the memory
// figures of /proc/self/status. Header-only, plain C and POSIX, so that the bare SDL program
// and the game's benchmark measure with the very same code.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace windowbench {

inline double monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// CLOCK_THREAD_CPUTIME_ID or CLOCK_PROCESS_CPUTIME_ID, in milliseconds.
inline double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// A "Key: N kB" line of /proc/self/status (VmRSS, VmHWM); -1 when absent.
inline long statusKb(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}

}  // namespace windowbench
