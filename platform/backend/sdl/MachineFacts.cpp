/*
 * Reads environment variables and tests paths, turning an unset variable into "" and a failed
 * stat, as for a dangling link, into false.
 */
#include "platform/backend/sdl/MachineFacts.h"

#include <sys/stat.h>

#include <cstdlib>

namespace pf {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace pf
