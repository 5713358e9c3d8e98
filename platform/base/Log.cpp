/*
 * Formats a line, then hands it to stderr and the hook, with one mutex guarding both settings.
 */
#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace pf {

namespace {
// Built on first use, so static initialisers elsewhere can log.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& logHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
bool toStderr = true;
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra byte for the terminator that vsnprintf writes.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n') line.pop_back();

    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        if (toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        // Copied so that the hook runs unlocked; it may then call log() or setLogHook() without
        // deadlock.
        hook = logHook();
    }
    if (hook) hook(line);
}

void setLogHook(std::function<void(const std::string& line)> hook) {
    std::lock_guard<std::mutex> lock(logMutex());
    logHook() = std::move(hook);
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex());
    toStderr = enabled;
}

}  // namespace pf
