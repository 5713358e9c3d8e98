/*
 * Turns the process arguments into option values and renders the matching help text. describe()
 * binds a CLI11 table to the fields of one ServerOptions; parse() runs the arguments through that
 * table and then settles the two keys, while usage() builds it over a throwaway value just to
 * print it.
 */
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace lumo::server {

namespace {

void describe(CLI::App& app, ServerOptions& o) {
    app.name("lumo-server");
    app.description("The maker's API, web, house-ad and picture server of Lumo.");
    // Without CLI11's own help flag, -h can set o.help like a plain flag; the built-in one would
    // end the parse with an exception.
    app.set_help_flag();
    // Options inherit this when they are added, so it has to come first: "--port 1 --port 2" then
    // yields 2 instead of an error.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--host", o.host, "address to listen on (default 127.0.0.1)");
    app.add_option("--port", o.port, "port; 0 picks a free one (default 8080)")->check(CLI::Range(0, 65535));
    app.add_option("--db", o.database, "SQLite file (default $XDG_DATA_HOME/lumo/server.db)");
    app.add_option("--postgres", o.postgres,
                   "PostgreSQL connection string (\"host=... port=... user=... dbname=...\")");
    app.add_option("--configs", o.configs, "configuration file of v2/configs, read again when it changes");
    app.add_option("--ads", o.ads, "house ads to offer (JSON array), written into the store at start");
    app.add_option("--static", o.staticDir, "folder of the pictures served under wp/, ads/ and avatars/");
    app.add_option("--public-url", o.publicUrl,
                   "base URL the answers name pictures under (default http://HOST:PORT/)");
    app.add_option("--kov-key", o.kovKey, "house-ad signing key (or LUMO_KOV_KEY)");
    app.add_option("--qq-key", o.qqKey, "key of the simulated QQ sign-in (or LUMO_QQ_KEY)");
    app.add_option("--threads", o.threads, "request threads (default 16)")->check(CLI::Range(1, 256));
    app.add_option("--timeout", o.timeout, "read and write time-out in seconds (default 5)")
        ->check(CLI::Range(1, 300));
    app.add_flag("--quiet", o.quiet, "no request log");
    app.add_flag("-h,--help", o.help, "this help");
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    // A std::string cannot be built from null, so an unset variable reads as empty.
    return v ? v : "";
}

}  // namespace

bool ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    CLI::App app;
    describe(app, *this);
    // CLI11 consumes a vector from its end: {"lumo-server", "--port", "0"} must arrive as {"0",
    // "--port"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // argv[0]
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // An empty key counts as not given, so each line falls through to the next source.
    if (kovKey.empty()) kovKey = env("LUMO_KOV_KEY");
    if (kovKey.empty()) kovKey = kDefaultKovKey;
    if (qqKey.empty()) qqKey = env("LUMO_QQ_KEY");
    if (qqKey.empty()) qqKey = kDefaultQqKey;
    return true;
}

std::string ServerOptions::usage() {
    CLI::App app;
    ServerOptions o;
    describe(app, o);
    return app.help();
}

std::string ServerOptions::defaultDatabase() {
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "/lumo/server.db";
    std::string home = env("HOME");
    if (!home.empty()) return home + "/.local/share/lumo/server.db";
    return "server.db";
}

}  // namespace lumo::server
