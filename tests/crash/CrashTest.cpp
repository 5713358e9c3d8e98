// The crash test: the game saves in a scratch folder and is killed with SIGKILL at random
// moments, again and again; after every kill each store must decode and hold everything the
// game had reported saved, and at the next start the game must read what the files hold.
//
//   lumo_crash_test [--kills N] [--seed S] [--dir FOLDER] [--require-temp-cleanup]
//                   [--legacy-hints] [--verbose]
//
// Each run of the game is a child process (SaveDriver) that reports its saves on a pipe.
// Half of the kills come a random few milliseconds after a write has started (so that many
// land inside one), the others at a random moment of the run, start-up included. Temporary
// files that interrupted writes leave are counted; with --require-temp-cleanup any such file
// that is still there after the game's next start is a failure. Exit code 0 when nothing was
// lost, 1 otherwise, 2 for a bad command line.
//
// --legacy-hints checks the one-time conversion of the old hint counter instead: every run
// starts from a profile of 10 hints in "settings" and no "sp", the kill comes a random few
// milliseconds after the first read of the coins has begun, and the hints (8 coins each) must
// be on disk as hints or as coins, never lost to the first start's 20 coins.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <json/value.h>

#include "app/Xxtea.h"
#include "tests/crash/SaveDriver.h"
#include "tests/crash/StoreSnapshot.h"
#include "tests/crash/SurvivalLedger.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long kills = 200;
    unsigned long seed = 1;
    std::string dir;
    bool requireTempCleanup = false;
    bool legacyHints = false;
    bool verbose = false;
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--kills" && hasValue)
            o.kills = std::atol(argv[++i]);
        else if (a == "--seed" && hasValue)
            o.seed = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--dir" && hasValue)
            o.dir = argv[++i];
        else if (a == "--require-temp-cleanup")
            o.requireTempCleanup = true;
        else if (a == "--legacy-hints")
            o.legacyHints = true;
        else if (a == "--verbose")
            o.verbose = true;
        else
            return false;
    }
    return o.kills >= 0;
}

// One run of the game in a child process, its report read line by line.
class Child {
public:
    Child(const std::string& folder, uint32_t seed, SaveDriver::Mode mode) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            SaveDriver(folder, seed, fds[1]).run(mode);
            ::_exit(0);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    bool started() const { return pid_ > 0 && fd_ >= 0; }
    long pid() const { return pid_; }

    // The next whole line, waiting until the deadline; false at the deadline or at the end.
    bool nextLine(Clock::time_point deadline, std::string& line) {
        for (;;) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            if (ended_) return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left < 0) return false;
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                ended_ = true;
            else
                buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    bool ended() const { return ended_ && buffer_.find('\n') == std::string::npos; }

    // SIGKILL; then the lines written before the kill can still be read.
    void kill() {
        ::kill(pid_, SIGKILL);
        wait();
    }
    // Reaps the process; its wait status.
    int wait() {
        if (!reaped_) {
            ::waitpid(pid_, &status_, 0);
            reaped_ = true;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    bool ended_ = false;
    bool reaped_ = false;
    int status_ = 0;
};

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

// The legacy-hints runs (see the top of the file); the number of faults.
long runLegacyHints(const Options& options, const std::string& folder, std::mt19937& plan) {
    const int hints = 10;
    long faults = 0, between = 0;
    for (long run = 0; run < options.kills; ++run) {
        for (const std::string& file : StoreSnapshot::storeFiles()) ::unlink((folder + file).c_str());
        const std::string profile =
            Xxtea::encrypt("{\"hints\": " + std::to_string(hints) + "}", Xxtea::storeKey());
        FILE* f = std::fopen((folder + "settings").c_str(), "wb");
        if (!f || std::fwrite(profile.data(), 1, profile.size(), f) != profile.size() ||
            std::fclose(f) != 0) {
            std::fprintf(stderr, "lumo_crash_test: cannot write the legacy profile\n");
            return faults + 1;
        }
        Child child(folder, static_cast<uint32_t>(options.seed * 7919 + static_cast<unsigned long>(run)),
                    SaveDriver::Mode::LegacyHints);
        const auto limit = Clock::now() + std::chrono::seconds(20);
        auto deadline = limit;
        const int delay = std::uniform_int_distribution<int>(0, 6000)(plan);
        std::string line;
        while (child.nextLine(deadline, line))
            if (line.rfind("maybe ", 0) == 0) deadline = Clock::now() + std::chrono::microseconds(delay);
        child.kill();
        const StoreSnapshot disk = StoreSnapshot::read(folder);
        const Json::Value left = disk.get("settings.hints");
        const Json::Value coins = disk.get("sp.c");
        const bool hintsKept = left.isInt() && left.asInt() == hints;
        const bool converted = coins.isInt() && coins.asInt() == hints * 8;
        if (hintsKept && coins.isNull()) continue;  // killed before the conversion
        if (converted) {
            if (hintsKept) ++between;  // the coins are saved, the counter not yet cleared
            continue;
        }
        ++faults;
        std::fprintf(
            stderr,
            "lumo_crash_test: run %ld: %d hints lost: \"hints\" is %s and \"sp\" %s (the next start gives "
            "20 coins, not %d)\n",
            run, hints, left.isInt() ? std::to_string(left.asInt()).c_str() : "not a number",
            coins.isNull() ? "is missing" : ("holds " + std::to_string(coins.asInt()) + " coins").c_str(),
            hints * 8);
    }
    std::printf(
        "legacy hints: %ld kills (seed %lu); %ld between the two writes with the coins saved first; %ld "
        "conversions lost\n",
        options.kills, options.seed, between, faults);
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: lumo_crash_test [--kills N] [--seed S] [--dir FOLDER] [--require-temp-cleanup] "
                     "[--legacy-hints] [--verbose]\n");
        return 2;
    }
    std::string folder = options.dir;
    const bool scratch = folder.empty();
    if (scratch) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumo-crash-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            std::perror("lumo_crash_test: mkdtemp");
            return 1;
        }
        folder = name.data();
    } else if (::access(folder.c_str(), F_OK) != 0 && ::mkdir(folder.c_str(), 0755) != 0) {
        std::perror("lumo_crash_test: mkdir");
        return 1;
    }
    folder += "/";

    std::mt19937 plan(static_cast<uint32_t>(options.seed));
    if (options.legacyHints) {
        const long lost = runLegacyHints(options, folder, plan);
        if (scratch && lost == 0) {
            const std::string cmd = "rm -rf '" + folder + "'";
            if (std::system(cmd.c_str()) != 0)
                std::fprintf(stderr, "lumo_crash_test: cannot remove %s\n", folder.c_str());
        }
        return lost == 0 ? 0 : 1;
    }
    SurvivalLedger ledger;
    StoreSnapshot before = StoreSnapshot::read(folder);
    std::vector<std::string> faults;
    long killsInWrites = 0, killsAtStart = 0, tempLeftByKills = 0, tempAfterRestart = 0;
    std::set<std::string> tempSeen, tempSeenAfterRestart;
    const auto started = Clock::now();

    auto fault = [&faults](long run, const std::string& what) {
        const std::string line = "run " + std::to_string(run) + ": " + what;
        std::fprintf(stderr, "lumo_crash_test: %s\n", line.c_str());
        faults.push_back(line);
    };

    for (long run = 0; run < options.kills; ++run) {
        Child child(folder, static_cast<uint32_t>(options.seed * 7919 + static_cast<unsigned long>(run)),
                    SaveDriver::Mode::Save);
        if (!child.started()) {
            fault(run, "cannot start the game");
            break;
        }
        // When to kill: a random moment of the run, or a few milliseconds after the k-th write
        // has started.
        const bool aimAtWrite = plan() % 2 == 0;
        const auto limit = Clock::now() + std::chrono::seconds(20);
        auto deadline = aimAtWrite ? limit
                                   : Clock::now() + std::chrono::microseconds(
                                                        std::uniform_int_distribution<int>(0, 250000)(plan));
        const int writeToAim = std::uniform_int_distribution<int>(1, 12)(plan);
        const int delayAfterWrite = std::uniform_int_distribution<int>(0, 4000)(plan);
        int writesSeen = 0;
        bool ready = false, inWrite = false;
        std::string line;
        auto takeLine = [&](const std::string& l) {
            if (l == "ready") {
                ready = true;
                return;
            }
            if (!ledger.take(l)) fault(run, "unreadable report line \"" + l + "\"");
            if (l.rfind("maybe ", 0) == 0) {
                inWrite = true;
                ++writesSeen;
            } else if (l.rfind("saved ", 0) == 0) {
                inWrite = false;
            }
        };
        while (child.nextLine(deadline, line)) {
            takeLine(line);
            if (aimAtWrite && writesSeen == writeToAim && deadline == limit)
                deadline = Clock::now() + std::chrono::microseconds(delayAfterWrite);
        }
        if (child.ended()) {
            fault(run, "the game ended by itself: " + describeStatus(child.wait()));
            break;
        }
        if (Clock::now() >= limit) fault(run, "no kill moment came within 20 s (the game hangs?)");
        child.kill();
        while (child.nextLine(Clock::now() + std::chrono::seconds(5), line)) takeLine(line);
        if (!ready) ++killsAtStart;
        if (inWrite) ++killsInWrites;

        for (const std::string& f : ledger.checkLoaded(before)) fault(run, "at start: " + f);
        const StoreSnapshot after = StoreSnapshot::read(folder);
        for (const std::string& f : after.damaged()) fault(run, "damaged store " + f);
        for (const std::string& f : after.badCopies()) fault(run, "a store set a damaged file aside: " + f);
        for (const std::string& f : ledger.check(after)) fault(run, "lost " + f);
        for (const std::string& name : after.temporaryFiles()) {
            const bool fresh = tempSeen.insert(name).second;
            if (StoreSnapshot::temporaryFileOwner(name) == child.pid()) {
                if (fresh) ++tempLeftByKills;
            } else if (ready) {
                if (tempSeenAfterRestart.insert(name).second) ++tempAfterRestart;
                if (options.requireTempCleanup)
                    fault(run,
                          "the temporary file " + name + " of an earlier run is still there after a start");
            }
        }
        if (options.verbose)
            std::printf("run %ld: %s%s, %zu temporary files\n", run, ready ? "killed" : "killed at start",
                        inWrite ? " inside a write" : "", after.temporaryFiles().size());
        ledger.settle(after);
        before = after;
    }

    // One last start, not killed: the game must read what the last kill left.
    {
        Child child(folder, static_cast<uint32_t>(options.seed), SaveDriver::Mode::LoadOnly);
        std::string line;
        bool end = false;
        while (child.nextLine(Clock::now() + std::chrono::seconds(30), line)) {
            if (line == "end") {
                end = true;
                break;
            }
            if (line != "ready" && !ledger.take(line))
                fault(options.kills, "unreadable report line \"" + line + "\"");
        }
        const int status = child.wait();
        if (!end || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fault(options.kills, "the last start did not end well: " + describeStatus(status));
        for (const std::string& f : ledger.checkLoaded(before)) fault(options.kills, "at start: " + f);
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "crash test: %ld kills (seed %lu) in %.1f s; %ld saves reported; %ld kills while a save "
        "was under way, %ld during start-up\n",
        options.kills, options.seed, seconds, ledger.savesReported(), killsInWrites, killsAtStart);
    auto number = [&before](const char* name) {
        const Json::Value v = before.get(name);
        return v.isInt() ? v.asInt() : 0;
    };
    std::printf("the stores hold: %d classic and %d senior levels opened, %d coins\n",
                number("settings.unlock"), number("settings.sensiorUnlock"), number("sp.c"));
    std::printf(
        "temporary files of interrupted writes: %ld left by kills, %ld still there after a later start\n",
        tempLeftByKills, tempAfterRestart);
    if (faults.empty())
        std::printf("every store decoded after every kill; nothing reported saved was lost\n");
    else
        std::printf("%zu faults (listed above)\n", faults.size());
    if (scratch && faults.empty()) {
        const std::string cmd = "rm -rf '" + folder + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "lumo_crash_test: cannot remove %s\n", folder.c_str());
    } else if (!faults.empty()) {
        std::printf("the folder is kept: %s\n", folder.c_str());
    }
    return faults.empty() ? 0 : 1;
}
