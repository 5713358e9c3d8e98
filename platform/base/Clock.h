#pragma once
// Clock: wall time for the game (`now()`, Unix seconds with a fraction). Tests fix it to a
// chosen instant and move it forward themselves (the test harness advances it with every
// stepped frame). Thread-safe.

namespace pf {

class Clock {
public:
    // Unix time in seconds: the fixed time when one is set, else the system clock.
    static double now();
    // From now on `now()` answers `unixSeconds` until advanced or reset.
    static void setFixed(double unixSeconds);
    // Moves a fixed clock forward (no effect on the system clock).
    static void advance(double seconds);
    static bool isFixed();
    // Back to the system clock.
    static void useSystem();
};

// Shorthand for Clock::now().
inline double now() {
    return Clock::now();
}

}  // namespace pf
