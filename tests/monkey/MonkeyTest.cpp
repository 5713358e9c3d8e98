// The monkey test: tens of thousands of random events over every screen of the headless game
// (see Monkey.h). It fails when the game crashes (the process dies), when a screen was never
// reached (the run would prove little), or when the resident memory grew past its bounds: by
// more than --rss-growth-mb from the first screen to the end (the caches of every screen's
// pictures fill in the first half), or by more than --rss-late-growth-mb in the second half,
// when every screen has been seen and a leak is what would still grow. Pictures the texture
// cache first takes in the second half (a skin first chosen late in the walk) are caches, not
// a leak: their pixels do not count towards the second half's growth.
//
//   lumo_monkey_test [--events N] [--seed S] [--rss-growth-mb M] [--rss-late-growth-mb L]
//                    [--require-solves]
//
// A solve that leaves the running level unsolved is listed; with --require-solves it is a
// failure too (the autoplay is to solve a level from any state it is in).
//
// Exit code 0 on success, 1 on a failure, 2 for a bad command line.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/resources/TextureCache.h"
#include "tests/monkey/Monkey.h"

namespace {

// Under AddressSanitizer the resident memory holds its quarantine of freed blocks and its shadow
// memory, so it measures nothing of the game's own: the bounds are reported, not checked, and
// LeakSanitizer checks for leaks at exit instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCheckMemory = false;
#else
constexpr bool kCheckMemory = true;
#endif

const char* const kUsage =
    "usage: lumo_monkey_test [--events N] [--seed S] [--rss-growth-mb M] [--rss-late-growth-mb L]\n"
    "                        [--require-solves]\n";

// The texture cache's pixels in KiB.
long pictureKiB() {
    return static_cast<long>(pf::TextureCache::getInstance()->getTextureBytes() / 1024);
}

// VmRSS of this process in KiB (-1 when /proc cannot tell).
// Resident memory once the heap has handed its free pages back, so that what is counted is
// what the game holds, not what the allocator keeps after decoding a picture.
long residentKiB() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    long events = 20000;
    unsigned long seed = 1;
    long growthMiB = 128;
    long lateGrowthMiB = 24;
    bool requireSolves = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--require-solves") {
            requireSolves = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, kUsage);
            return 2;
        }
        if (a == "--events")
            events = std::atol(argv[++i]);
        else if (a == "--seed")
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--rss-growth-mb")
            growthMiB = std::atol(argv[++i]);
        else if (a == "--rss-late-growth-mb")
            lateGrowthMiB = std::atol(argv[++i]);
        else {
            std::fprintf(stderr, kUsage);
            return 2;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    Monkey monkey(static_cast<uint32_t>(seed));
    monkey.start();
    const long rssStart = residentKiB();
    long rssHalf = rssStart;
    long picturesHalf = 0;
    for (long i = 0; i < events; ++i) {
        monkey.step();
        if (i == events / 2) {
            rssHalf = residentKiB();
            picturesHalf = pictureKiB();
        }
    }
    const long rssEnd = residentKiB();
    // Pictures first shown in the second half (a skin first chosen late) are cache, not a leak.
    const long latePictures = std::max(0L, pictureKiB() - picturesHalf);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("monkey test: %ld events (seed %lu) in %.1f s:", events, seed, seconds);
    for (const auto& [kind, n] : monkey.events()) std::printf(" %s %ld,", kind.c_str(), n);
    std::printf(" %ld restarts after a quit\n", monkey.restarts());
    std::printf("solves in a running level: %ld, left unsolved: %ld\n", monkey.solves(), monkey.unsolved());
    for (const std::string& where : monkey.unsolvedExamples()) std::printf("  unsolved: %s\n", where.c_str());
    std::printf("events on each screen:");
    bool everywhere = true;
    for (const std::string& screen : Monkey::screenNames()) {
        auto it = monkey.screens().find(screen);
        const long n = it == monkey.screens().end() ? 0 : it->second;
        std::printf(" %s %ld", screen.c_str(), n);
        everywhere = everywhere && n > 0;
    }
    std::printf(
        "\nVmRSS: %ld KiB at the first screen, %ld KiB halfway, %ld KiB at the end (bounds: +%ld MiB "
        "in all, +%ld MiB in the second half beyond the %ld KiB of pictures first cached there)\n",
        rssStart, rssHalf, rssEnd, growthMiB, lateGrowthMiB, latePictures);
    bool ok = true;
    if (!everywhere) {
        std::printf("FAILED: the monkey never reached some screen (a count of 0 above)\n");
        ok = false;
    }
    if (requireSolves && monkey.unsolved() > 0) {
        std::printf("FAILED: %ld solves left their level unsolved\n", monkey.unsolved());
        ok = false;
    }
    if (rssStart < 0 || rssEnd < 0) {
        std::printf("FAILED: /proc/self/status gives no VmRSS\n");
        ok = false;
    } else if (!kCheckMemory) {
        std::printf("memory bounds not checked under AddressSanitizer\n");
    } else if (rssEnd - rssStart > growthMiB * 1024) {
        std::printf("FAILED: resident memory grew by %ld KiB\n", rssEnd - rssStart);
        ok = false;
    } else if (rssEnd - rssHalf - latePictures > lateGrowthMiB * 1024) {
        std::printf(
            "FAILED: resident memory grew by %ld KiB in the second half (%ld KiB of it new pictures)\n",
            rssEnd - rssHalf, latePictures);
        ok = false;
    }
    return ok ? 0 : 1;
}
