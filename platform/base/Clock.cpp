/*
 * Answers the time from either the system clock or a stored value, with one mutex guarding the
 * flag and the value together.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <mutex>

namespace pf {

namespace {
std::mutex clockMutex;
bool fixed = false;
double fixedTime = 0;
}  // namespace

double Clock::now() {
    {
        // The inner scope frees the lock before the system clock is read.
        std::lock_guard<std::mutex> lock(clockMutex);
        if (fixed) return fixedTime;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::setFixed(double unixSeconds) {
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = true;
    fixedTime = unixSeconds;
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(clockMutex);
    // The stored time may also move backwards, with negative seconds.
    if (fixed) fixedTime += seconds;
}

bool Clock::isFixed() {
    std::lock_guard<std::mutex> lock(clockMutex);
    return fixed;
}

void Clock::useSystem() {
    std::lock_guard<std::mutex> lock(clockMutex);
    fixed = false;
}

}  // namespace pf
