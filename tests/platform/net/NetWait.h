#pragma once
// stepUntil: steps the headless game's frames (so that completions queued by worker threads
// are delivered on this, the game thread) until done() holds or the wall-clock deadline
// passes. Returns done()'s last answer.

#include <chrono>
#include <functional>
#include <thread>

#include "tests/harness/TestHarness.h"

namespace pftest {

inline bool stepUntil(TestHarness& harness, const std::function<bool()>& done, double seconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps frames for a while of wall-clock time (to see that nothing more arrives).
inline void stepFor(TestHarness& harness, double seconds) {
    stepUntil(
        harness, [] { return false; }, seconds);
}

}  // namespace pftest
