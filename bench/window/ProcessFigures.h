#pragma once
// What a benchmark process reads of itself: a monotonic clock, its CPU clocks, the memory
// figures of /proc/self/status and, on request, its memory map. Header-only, plain C and
// POSIX, so that the bare SDL program and the game's benchmark measure with the very same
// code.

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

// With WINDOW_BENCH_SMAPS=FILE set, copies /proc/self/smaps to FILE (where the resident
// memory lies, mapping by mapping); nothing otherwise.
inline void copySmapsIfAsked() {
    const char* to = std::getenv("WINDOW_BENCH_SMAPS");
    if (!to) return;
    FILE* in = std::fopen("/proc/self/smaps", "rb");
    FILE* out = in ? std::fopen(to, "wb") : nullptr;
    char buf[65536];
    size_t n = 0;
    while (out && (n = std::fread(buf, 1, sizeof buf, in)) > 0) std::fwrite(buf, 1, n, out);
    if (out) std::fclose(out);
    if (in) std::fclose(in);
}

}  // namespace windowbench
