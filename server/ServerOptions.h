#pragma once
// ServerOptions: the command line of `lumo-server`, parsed into values. One CLI11 table
// drives parse() and usage(). The two keys may also come from the environment
// (LUMO_KOV_KEY, LUMO_QQ_KEY), which keeps them out of the process list; a flag wins over
// the environment, and both over the built-in defaults, which equal the client build's.
// Plain value; no I/O but reading the environment.

#include <string>
#include <vector>

namespace lumo::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database;   // SQLite file; "" = defaultDatabase()
    std::string postgres;   // libpq connection string; non-empty selects PostgreSQL
    std::string configs;    // "" = the shipped data folder's configs.json
    std::string ads;        // "" = the shipped data folder's ads.json
    std::string staticDir;  // "" = the build's picture folder
    std::string publicUrl;  // "" = http://HOST:PORT/
    std::string kovKey;     // house-ad signing key
    std::string qqKey;      // key of the simulated QQ sign-in
    int threads = 16;
    int timeout = 5;  // read and write time-out, seconds
    bool quiet = false;
    bool help = false;

    static constexpr const char* kDefaultKovKey = "lumo-kov-sign-01";
    static constexpr const char* kDefaultQqKey = "lumo-qq-sign-01";

    // argv[0] is skipped. False with a message for a bad flag.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
    // $XDG_DATA_HOME/lumo/server.db, else $HOME/.local/share/lumo/server.db, else ./server.db.
    static std::string defaultDatabase();
};

}  // namespace lumo::server
