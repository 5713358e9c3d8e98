#pragma once
// FuzzEnv: the stage every fuzz target runs on, in the libFuzzer programs and in the replay
// test alike. Made once per process on first use and kept until exit: a fresh temporary root
// (under /dev/shm when it exists, so the stores' synced writes stay cheap) holding the
// writable directory and the packaged-asset folder, a headless backend, a fixed clock and
// random seed, and a quiet log (set LUMO_FUZZ_LOG=1 to see it on stderr).
//
// The asset folder holds "sheet.png", a 64 x 64 picture sprite-sheet inputs may name as their
// texture. Targets write their input files themselves and reset the stores they use; the
// stage does not clean up between inputs. Game thread only (libFuzzer runs one input at a time).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"

class FuzzEnv {
public:
    static FuzzEnv& get();

    const std::string& writable() const { return writable_; }
    const std::string& assets() const { return assets_; }
    pf::HeadlessBackend& backend() { return backend_; }

    // Replaces the file at an absolute path with the bytes (a plain write: the code under
    // test is what reads it).
    static void writeFile(const std::string& path, const std::string& bytes);
    static std::string readFile(const std::string& path);
    static bool fileExists(const std::string& path);
    static void removeFile(const std::string& path);

    // The texts between double quotes in `text`, in order, at most `max` of them (the member
    // names a JSON input is likely to use).
    static std::vector<std::string> quotedWords(const std::string& text, size_t max);

private:
    FuzzEnv();

    std::string root_;
    std::string writable_;
    std::string assets_;
    pf::HeadlessBackend backend_{pf::Size(1080, 1920)};
};

// Stops the process with a message when an invariant of the code under test does not hold,
// so that libFuzzer and the replay test report the input.
void fuzzCheck(bool ok, const char* what);
