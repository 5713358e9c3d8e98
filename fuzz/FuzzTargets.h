#pragma once
// The bodies of the fuzz targets, one per loader of outside data. Each takes one input of any
// bytes, feeds it to the loader the way the game would meet it (a file on disk, a server
// answer, bytes in memory), checks the loader's promises (bad input gives false/empty, never a
// crash; saved data is kept) and returns 0. A broken promise stops the process (fuzzCheck).
//
// The libFuzzer programs (<name>_fuzzer.cpp) call one body each; the replay test calls them
// for every file of fuzz/corpus/<name>/ and fuzz/regressions/<name>/.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumofuzz {

int plist(const uint8_t* data, size_t size);
int spriteSheet(const uint8_t* data, size_t size);
int particles(const uint8_t* data, size_t size);
int image(const uint8_t* data, size_t size);
int levelFile(const uint8_t* data, size_t size);
int boardRules(const uint8_t* data, size_t size);
int xxtea(const uint8_t* data, size_t size);
int secureSettings(const uint8_t* data, size_t size);
int iapStore(const uint8_t* data, size_t size);
int userDefault(const uint8_t* data, size_t size);
int levelRecords(const uint8_t* data, size_t size);
int serverAnswers(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // the folder name under fuzz/corpus and fuzz/regressions
    int (*run)(const uint8_t* data, size_t size);
};

// Every target, by folder name.
const std::vector<Target>& targets();

}  // namespace lumofuzz
