// levelgen: the optimal solver, generator and verifier of the level packs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "game/model/LevelCodec.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/PackVerifier.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/Solver.h"

namespace {

const char* kUsage =
    "usage: levelgen <command> [options]\n"
    "\n"
    "commands:\n"
    "  generate           build both packs and write levels.dat, hints.dat, senior.dat, shints.dat\n"
    "      --seed N       random seed (default 1); the same seed gives the same files\n"
    "      --classic N    classic pack size (default 560)\n"
    "      --senior N     senior pack size (default 280)\n"
    "      --jobs N       worker threads (default 8); does not change the result\n"
    "      --out DIR      output folder (default assets)\n"
    "  verify DIR         re-solve every level of the four files in DIR; check every stored\n"
    "                     solution is legal, optimal and ends with the fish out (--jobs N)\n"
    "  solve BOARD        solve a board given as 36 characters, rows from the top: 'A' the fish,\n"
    "                     other letters blocks, '.' or 'o' empty\n"
    "  --help             this text\n";

std::string describeMove(HintAction a) {
    static const char* const kDir[] = {"left", "right", "up", "down"};
    const int block = hintBlock(a);
    char buf[64];
    if (block == kHintGoalBlock)
        std::snprintf(buf, sizeof buf, "A %s %d", kDir[hintDirection(a)], hintDistance(a));
    else
        std::snprintf(buf, sizeof buf, "%c %s %d", 'B' + block, kDir[hintDirection(a)], hintDistance(a));
    return buf;
}

int cmdSolve(const std::string& text) {
    GameState layout;
    std::string why;
    if (!parseBoardText(text, layout, &why)) {
        std::fprintf(stderr, "levelgen solve: %s\n", why.c_str());
        return 2;
    }
    Solver solver;
    Solver::Result result;
    const auto t0 = std::chrono::steady_clock::now();
    solver.solve(layout, result);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("board  %s\n", boardText(layout).c_str());
    if (!result.solvable) {
        std::printf("no solution (%u states explored, %.3f ms)\n", result.explored, ms);
        return 1;
    }
    std::printf("%zu moves, %u states explored, %.3f ms\n", result.moves.size(), result.explored, ms);
    for (size_t i = 0; i < result.moves.size(); ++i)
        std::printf("%3zu  0x%02X  %s\n", i + 1, result.moves[i], describeMove(result.moves[i]).c_str());
    return 0;
}

bool parseInt(const char* s, long long& v) {
    char* end = nullptr;
    v = std::strtoll(s, &end, 10);
    return end && *end == 0 && end != s;
}

int cmdGenerate(int argc, char** argv) {
    Generator::Options options;
    std::string out = "assets";
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "levelgen generate: %s needs a value\n%s", a.c_str(), kUsage);
            return 2;
        }
        const char* value = argv[++i];
        if (a == "--out") {
            out = value;
            continue;
        }
        if (!parseInt(value, v) || v < 0) {
            std::fprintf(stderr, "levelgen generate: bad number for %s: %s\n", a.c_str(), value);
            return 2;
        }
        if (a == "--seed") options.seed = static_cast<uint64_t>(v);
        else if (a == "--classic") options.classicCount = static_cast<int>(v);
        else if (a == "--senior") options.seniorCount = static_cast<int>(v);
        else if (a == "--jobs") options.jobs = static_cast<int>(std::max(1LL, v));
        else if (a == "--climbs") options.climbs = static_cast<int>(v);
        else if (a == "--steps") options.climbSteps = static_cast<int>(v);
        else {
            std::fprintf(stderr, "levelgen generate: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    const bool tty = isatty(STDERR_FILENO);
    std::mutex barLock;
    auto progress = [&](size_t done, size_t total) {
        if (!tty || total == 0) return;
        std::lock_guard<std::mutex> g(barLock);
        const int width = 40;
        const int filled = static_cast<int>(width * done / total);
        std::fprintf(stderr, "\r[%s%s] %zu/%zu climbs", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    };
    const auto t0 = std::chrono::steady_clock::now();
    Generator::Packs packs;
    std::string why;
    if (!Generator::generate(options, packs, &why, progress)) {
        std::fprintf(stderr, "levelgen generate: %s\n", why.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    auto split = [](const std::vector<Generator::Level>& levels, std::vector<GameState>& layouts,
                    std::vector<std::vector<HintAction>>& hints) {
        for (const auto& l : levels) {
            layouts.push_back(l.layout);
            hints.push_back(l.solution);
        }
    };
    std::vector<GameState> classic, senior;
    std::vector<std::vector<HintAction>> classicHints, seniorHints;
    split(packs.classic, classic, classicHints);
    split(packs.senior, senior, seniorHints);
    struct File {
        const char* name;
        std::string bytes;
        bool ok;
    };
    File files[4] = {{"levels.dat", "", false}, {"hints.dat", "", false}, {"senior.dat", "", false}, {"shints.dat", "", false}};
    files[0].ok = encodeLevelFile(classic, files[0].bytes);
    files[1].ok = encodeHintFile(classicHints, files[1].bytes);
    files[2].ok = encodeLevelFile(senior, files[2].bytes);
    files[3].ok = encodeHintFile(seniorHints, files[3].bytes);
    for (File& f : files) {
        const std::string path = out + "/" + f.name;
        if (!f.ok || !writeWholeFile(path, f.bytes)) {
            std::fprintf(stderr, "levelgen generate: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    auto summary = [](const char* name, const std::vector<Generator::Level>& levels) {
        std::vector<size_t> lengths;
        for (const auto& l : levels) lengths.push_back(l.solution.size());
        std::printf("%-8s %4zu levels, lengths %zu .. %zu\n", name, levels.size(),
                    lengths.empty() ? 0 : lengths.front(), lengths.empty() ? 0 : lengths.back());
    };
    summary("classic", packs.classic);
    summary("senior", packs.senior);
    std::printf("%zu clusters searched, %zu candidates, hardest found %d moves; %.1f s on %d threads\n",
                packs.clustersSearched, packs.candidates, packs.hardestFound, seconds, options.jobs);
    std::printf("distinct puzzles by length:");
    for (size_t l = 0; l < packs.lengthCounts.size(); ++l)
        if (packs.lengthCounts[l] > 0) std::printf(" %zu:%d", l, packs.lengthCounts[l]);
    std::printf("\n");
    if (!packs.senior.empty())
        std::printf("last senior level: %s\n", boardText(packs.senior.back().layout).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (cmd == "solve") {
        if (argc != 3) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return cmdSolve(argv[2]);
    }
    if (cmd == "verify") {
        if (argc < 3) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        int jobs = 8;
        for (int i = 3; i + 1 < argc; i += 2) {
            long long v = 0;
            if (std::strcmp(argv[i], "--jobs") == 0 && parseInt(argv[i + 1], v)) jobs = static_cast<int>(std::max(1LL, v));
        }
        return PackVerifier::verifyDirectory(argv[2], jobs, std::cout) ? 0 : 1;
    }
    if (cmd == "generate") return cmdGenerate(argc, argv);
    std::fprintf(stderr, "levelgen: unknown command %s\n%s", cmd.c_str(), kUsage);
    return 2;
}
