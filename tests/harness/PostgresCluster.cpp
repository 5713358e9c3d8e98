/*
 * Runs a private PostgreSQL server by calling its command-line tools through the shell. start()
 * makes a folder, hands it to the "postgres" user when run as root, fills it with initdb and tries
 * ports until pg_ctl reports a running server. Tool output is collected in commands.log inside
 * that folder, from which error messages are built. stop() undoes whatever part of this was
 * reached, so it also cleans up after a failed start.
 */
#include "tests/harness/PostgresCluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// A port nobody listens on now: bind port 0 and read what the system gave.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    // Closing gives the port back so that the server can bind it; from here until then another
    // process may take it.
    close(fd);
    return port;
}

// A file that cannot be opened gives an empty string, so an error message then simply lacks the
// log.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

PostgresCluster::~PostgresCluster() {
    stop();
}

bool PostgresCluster::available() {
    return access((std::string(kBinDir) + "/initdb").c_str(), X_OK) == 0;
}

int PostgresCluster::run(const std::string& command) const {
    // The redirection added below belongs to the calling shell, not to runuser, so the log is
    // opened with the caller's own rights.
    std::string line = asPostgres_ ? "runuser -u postgres -- " + command : command;
    return std::system((line + " >>'" + dir_ + "/commands.log' 2>&1").c_str());
}

bool PostgresCluster::start(std::string& error) {
    if (!available()) {
        error = std::string("PostgreSQL is not installed (no ") + kBinDir + "/initdb)";
        return false;
    }
    char dir[] = "/tmp/lumo-pg-XXXXXX";
    if (!mkdtemp(dir)) {
        error = "cannot make a folder for the cluster";
        return false;
    }
    // Set before the steps that can fail, so that stop() finds the folder and removes it even if
    // start() returns false.
    dir_ = dir;
    if (geteuid() == 0) {
        passwd* pw = getpwnam("postgres");
        if (!pw || chown(dir, pw->pw_uid, pw->pw_gid) != 0) {
            error = "running as root and there is no usable \"postgres\" user for initdb";
            return false;
        }
        asPostgres_ = true;
    }
    std::string bin = kBinDir;
    if (run(bin + "/initdb -D '" + dir_ + "/data' -A trust -U lumo -E UTF8 --no-sync") != 0) {
        error = "initdb failed:\n" + readAll(dir_ + "/commands.log");
        return false;
    }
    // A port can be taken between the probe and the start: try a few.
    for (int attempt = 0; attempt < 5 && !started_; ++attempt) {
        port_ = freePort();
        // The -k option puts the Unix socket into the cluster's own folder, so the server needs no
        // write access to the system's socket directory. With fsync off the data would not survive
        // a crash, which a throwaway cluster can afford.
        std::string options = "-k " + dir_ + " -c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
                              " -c fsync=off -c max_connections=100";
        // With -w, pg_ctl returns once the server is ready or 30 seconds have passed; a zero exit
        // status ends the loop.
        started_ = run(bin + "/pg_ctl -D '" + dir_ + "/data' -o '" + options + "' -l '" + dir_ +
                       "/data/server.log' -w -t 30 start") == 0;
    }
    if (!started_) {
        error = "the PostgreSQL server did not start:\n" + readAll(dir_ + "/data/server.log");
        return false;
    }
    return true;
}

void PostgresCluster::stop() {
    if (started_) {
        run(std::string(kBinDir) + "/pg_ctl -D '" + dir_ + "/data' -m fast -w -t 30 stop");
        started_ = false;
    }
    if (!dir_.empty()) {
        std::system(("rm -rf '" + dir_ + "'").c_str());
        // With dir_ empty and started_ false, a second stop(), such as the destructor's, does
        // nothing.
        dir_.clear();
    }
}

std::string PostgresCluster::conninfo(const std::string& dbname) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=lumo dbname=" + dbname +
           " connect_timeout=10";
}

bool PostgresCluster::createDatabase(const std::string& name, std::string& error) {
    // The name is the caller's own constant: letters, digits and '_' only.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            // The name goes unquoted into a shell command below, so a space, quote or capital
            // letter is refused here.
            error = "bad database name " + name;
            return false;
        }
    // Connects over TCP with trust login, so it needs no switch to the "postgres" user and does
    // not go through run().
    std::string command =
        std::string(kBinDir) + "/createdb -h 127.0.0.1 -p " + std::to_string(port_) + " -U lumo " + name;
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        error = "createdb " + name + " failed";
        return false;
    }
    return true;
}
