#pragma once
// log: the platform's debug log. printf-style lines go to stderr (unless switched off) and to
// an optional hook that tests use to read what was logged. A trailing newline is added if
// missing. Thread-safe: worker threads may log.

#include <functional>
#include <string>

namespace pf {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives each logged line without its trailing newline. An empty function removes the hook.
void setLogHook(std::function<void(const std::string& line)> hook);
// Whether lines also go to stderr (default true).
void setLogToStderr(bool enabled);

}  // namespace pf
