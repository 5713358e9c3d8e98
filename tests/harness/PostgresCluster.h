#pragma once
// PostgresCluster: a throwaway PostgreSQL 15 cluster for the tests and the load test, in a
// temporary folder, on 127.0.0.1 and a free port, with trust login for the user "lumo".
//
// initdb and the server refuse to run as root: as root, the folder is given to the
// "postgres" user that the Debian package creates and both run as that user (runuser);
// otherwise they run as the caller. start() waits at most 30 seconds; stop() (and the
// destructor) stops the server ("fast" mode, at most 30 seconds) and removes the folder, also
// after a failed test. available() is false when the PostgreSQL binaries are not installed.

#include <string>

class PostgresCluster {
public:
    static constexpr const char* kBinDir = "/usr/lib/postgresql/15/bin";

    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    static bool available();
    bool start(std::string& error);
    void stop();

    int port() const { return port_; }
    // A libpq connection string for a database of the cluster.
    std::string conninfo(const std::string& dbname = "postgres") const;
    // Creates an empty database; false with a message in error.
    bool createDatabase(const std::string& name, std::string& error);

private:
    int run(const std::string& command) const;

    std::string dir_;
    int port_ = 0;
    bool started_ = false;
    bool asPostgres_ = false;
};
