#pragma once

#include <string>

// What the backend's start-up probes read of this machine: shared by the sound output's probe
// and the GL driver's preload, whose tests put their own functions in these places.
namespace pf {

// The value of the environment variable `name`; "" when it is unset.
std::string environmentValue(const char* name);
// Whether `path` names an existing file or folder.
bool pathExists(const std::string& path);

}  // namespace pf
