#pragma once
// ServerProcess: runs the built `lumo-server` program for a test or a benchmark, on
// 127.0.0.1 and a free port, with its data in a folder of its own.
//
//   ServerProcess server;
//   ASSERT_TRUE(server.start()) << server.error();
//   httplib::Client client(server.host(), server.port());   // or server.baseUrl()
//
// start() makes a temporary data folder (removed by the destructor) unless Options names
// one, copies the shipped configuration file into it as "configs.json" when the folder has
// none (a test may rewrite it; the server reads it again when it changes), and waits at most
// 10 seconds for the program's "listening on" line. The program's log goes to "server.log" in
// the data folder. restart() stops the program and starts it again on the same folder and
// port, with the data it stored. stop() (and the destructor) sends SIGTERM, waits at most 15
// seconds (the program lets the requests in progress and the idle kept-alive connections run
// out their 5 s time-outs first), then SIGKILL; it tells whether the program ended cleanly, so that a test
// sees a server that died on the way (a crash, or a sanitizer's report in the sanitized builds, which ends
// the program with a failure status) even when every answer it gave was right. Not thread-safe; one object
// per program.

#include <sys/types.h>

#include <string>
#include <vector>

class ServerProcess {
public:
    struct Options {
        std::string dataDir;            // "" = a new temporary folder
        std::string postgres;           // libpq connection string: PostgreSQL instead of SQLite
        std::vector<std::string> args;  // more flags of lumo-server
        bool quiet = false;             // no request log
    };

    // The keys the program uses unless given others (the client build's values).
    static constexpr const char* kKovKey = "lumo-kov-sign-01";
    static constexpr const char* kQqKey = "lumo-qq-sign-01";

    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool start();
    bool start(Options options);
    // Fails, without starting it again, when the program did not end cleanly.
    bool restart();
    // True when nothing was running or the program exited by itself with status 0 after
    // SIGTERM; false when it had already ended, ended with another status or a signal, or had
    // to be killed. error() then says how it ended.
    bool stop();
    bool running() const { return pid_ > 0; }
    // The program's process id while it runs, -1 otherwise.
    pid_t pid() const { return pid_; }

    const std::string& error() const { return error_; }
    std::string host() const { return "127.0.0.1"; }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/": the API, the web host and the wallpaper base URL.
    std::string baseUrl() const;
    // "http://127.0.0.1:PORT/kov/": the house-ad base URL.
    std::string kovUrl() const;
    const std::string& dataDir() const { return options_.dataDir; }
    std::string configsPath() const { return options_.dataDir + "/configs.json"; }
    std::string logPath() const { return options_.dataDir + "/server.log"; }
    // The program's log so far.
    std::string log() const;

    // The built program and the folder of its shipped data files.
    static std::string binary();
    static std::string shippedDataDir();

private:
    bool launch(int port);

    Options options_;
    bool ownsDir_ = false;
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int port_ = 0;
    std::string error_;
};
