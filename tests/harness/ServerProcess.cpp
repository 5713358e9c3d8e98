/*
 * Starts a server as a child process, learns its port from its standard output and judges how it
 * ended. start() prepares the data folder and restart() reuses it; both go through launch(), which
 * forks, executes and waits for the first line. stop() is the one place that reaps the child, and
 * launch() uses it too when startup fails. A pid_ above 0 means a child not yet reaped, and error_
 * keeps the latest failure.
 */
#include "tests/harness/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// An empty source counts as a failure, since inserting no characters sets the fail bit of out.
bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

void removeTree(const std::string& dir) {
    // The length check keeps an empty or very short path, such as /tmp, away from the command.
    if (dir.size() > 5) std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace

ServerProcess::~ServerProcess() {
    stop();
    if (ownsDir_) removeTree(options_.dataDir);
}

std::string ServerProcess::binary() {
    return LUMO_SERVER_BINARY;
}
std::string ServerProcess::shippedDataDir() {
    return LUMO_SERVER_DATA_DIR;
}

std::string ServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}
std::string ServerProcess::kovUrl() const {
    return baseUrl() + "kov/";
}

std::string ServerProcess::log() const {
    std::ifstream in(logPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ServerProcess::start() {
    return start(Options());
}

bool ServerProcess::start(Options options) {
    // The old program and folder go while options_ still names them; after the move below their
    // paths are lost.
    stop();
    if (ownsDir_) removeTree(options_.dataDir);
    ownsDir_ = false;
    options_ = std::move(options);
    if (options_.dataDir.empty()) {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        char dir[] = "/tmp/lumo-server-XXXXXX";
        if (!mkdtemp(dir)) {
            error_ = "cannot make a data folder";
            return false;
        }
        options_.dataDir = dir;
        ownsDir_ = true;
    } else {
        mkdir(options_.dataDir.c_str(), 0700);
    }
    if (!exists(configsPath()) && !copyFile(shippedDataDir() + "/configs.json", configsPath())) {
        error_ = "cannot copy the configuration file into " + options_.dataDir;
        return false;
    }
    // Port 0 asks the system for a free port; launch() reads the real number back.
    return launch(0);
}

bool ServerProcess::restart() {
    if (options_.dataDir.empty()) {
        error_ = "restart before start";
        return false;
    }
    int port = port_;
    if (!stop()) return false;
    return launch(port);
}

bool ServerProcess::launch(int port) {
    std::vector<std::string> args = {binary(),    "--host",      "127.0.0.1", "--port", std::to_string(port),
                                     "--configs", configsPath(), "--threads", "8"};
    if (options_.postgres.empty()) {
        args.insert(args.end(), {"--db", options_.dataDir + "/server.db"});
    } else {
        args.insert(args.end(), {"--postgres", options_.postgres});
    }
    if (options_.quiet) args.push_back("--quiet");
    args.insert(args.end(), options_.args.begin(), options_.args.end());

    int out[2];
    // Both ends close on exec, but the copies dup2 makes do not, so the program keeps its standard
    // streams.
    if (pipe2(out, O_CLOEXEC) != 0) {
        error_ = "cannot make a pipe";
        return false;
    }
    int logFd = open(logPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (logFd >= 0) dup2(logFd, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails: the child ends, the pipe closes and the parent's read returns
        // 0 instead of waiting out the 10 s.
        _exit(127);
    }
    // While the parent held this end open, the read below could never see end of file.
    close(out[1]);
    if (logFd >= 0) close(logFd);
    if (pid < 0) {
        close(out[0]);
        error_ = "cannot fork";
        return false;
    }
    pid_ = pid;
    stdoutFd_ = out[0];

    // The first line says where the program listens.
    std::string line;
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) break;
        pollfd p{stdoutFd_, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline check.
        if (poll(&p, 1, left) <= 0) continue;
        char buffer[256];
        ssize_t n = read(stdoutFd_, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) {
        stop();
        // Set after stop(), which may write its own message to error_.
        error_ = "lumo-server did not start (log: " + logPath() + "):\n" + log();
        return false;
    }
    // atoi stops at the line end: a line ending in :40123 gives 40123.
    port_ = std::atoi(line.c_str() + prefix.size());
    return port_ > 0;
}

bool ServerProcess::stop() {
    bool clean = true;
    if (pid_ > 0) {
        int status = 0;
        // A program that has already ended did not wait for the signal.
        const bool endedBefore = waitpid(pid_, &status, WNOHANG) == pid_;
        bool gone = endedBefore;
        if (!gone) {
            kill(pid_, SIGTERM);
            auto deadline = Clock::now() + std::chrono::seconds(15);
            while (Clock::now() < deadline) {
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    gone = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!gone) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            error_ = "lumo-server did not stop within 15 s of SIGTERM and was killed";
            clean = false;
        } else if (WIFSIGNALED(status)) {
            error_ = "lumo-server ended by signal " + std::to_string(WTERMSIG(status));
            clean = false;
        } else if (WEXITSTATUS(status) != 0 || endedBefore) {
            // An early end is unclean even with status 0, since nothing had asked the program to
            // stop.
            error_ = "lumo-server " + std::string(endedBefore ? "had ended before it was stopped" : "ended") +
                     " with status " + std::to_string(WEXITSTATUS(status)) + " (log: " + logPath() + ")";
            clean = false;
        }
        // The child is reaped, so the system may reuse its number and it must not be signalled
        // again.
        pid_ = -1;
    }
    if (stdoutFd_ >= 0) {
        close(stdoutFd_);
        stdoutFd_ = -1;
    }
    return clean;
}
