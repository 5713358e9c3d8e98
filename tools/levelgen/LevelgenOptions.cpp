/*
 * Turns the command line into field values and builds the help text from the same table.
 * describe() registers the commands and flags on a CLI::App and ties them to the object it is
 * given, so the fields are written while CLI11 parses. parse() then looks at which subcommand was
 * seen to set the command, while usage() binds the table to a throwaway object and only formats
 * it.
 */
#include "tools/levelgen/LevelgenOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// A non-negative decimal integer ("+7" and leading blanks as strtoll reads them).
bool readCount(const std::string& s, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // No digits ("" or "x"), text after the number ("12x") and a negative value ("-3") are
    // refused, and `out` keeps its old value.
    if (end == s.c_str() || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

// A flag whose value, a count, is handed to `store` (in command-line order: the last stays).
CLI::Option* addCount(CLI::App& command, const std::string& name, const std::string& help,
                      std::function<void(long long)> store) {
    // The option has no variable of its own: the validator does the storing as a side effect. An
    // empty string tells CLI11 the value is good; any other text becomes a ParseError, which
    // parse() turns into its message.
    return command.add_option(name, help)
        ->type_name("N")
        ->check(CLI::Validator(
            [store](std::string& value) {
                long long v = 0;
                if (!readCount(value, v)) return "bad number: " + value;
                store(v);
                return std::string();
            },
            ""));
}

// The App owns the subcommands, so these pointers are valid only while it lives.
struct Commands {
    CLI::App* generate;
    CLI::App* enumerate;
    CLI::App* verify;
    CLI::App* solve;
    CLI::App* help;
};

// The table of the tool's commands and flags, bound to `o`.
Commands describe(CLI::App& app, LevelgenOptions& o, bool& help) {
    app.name("levelgen");
    app.description("The optimal solver, generator and verifier of the level packs.");
    // Drops CLI11's built-in help flag, which would leave parse() by an exception; the plain flag
    // added below only sets `help`.
    app.set_help_flag();
    // Must come before the options and subcommands are added, because they copy these defaults
    // when they are created. A repeated flag then takes its last value instead of being an error.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("-h,--help", help, "this text");
    Generator::Options& g = o.generator;
    // Shared by generate and verify, which both write generator.jobs; 0 becomes 1.
    auto jobs = [&g](long long v) { g.jobs = static_cast<int>(std::max(1LL, v)); };

    Commands c{};
    c.generate = app.add_subcommand(
        "generate", "build both packs and write levels.dat, hints.dat, senior.dat, shints.dat");
    // The defaults named in the help are plain text. The values come from the field initialisers
    // of the options structs, so a change there needs a change here.
    addCount(*c.generate, "--seed", "random seed (default 1); the same seed gives the same files",
             [&g](long long v) { g.seed = static_cast<uint64_t>(v); });
    addCount(*c.generate, "--classic", "classic pack size (default 560)",
             [&g](long long v) { g.classicCount = static_cast<int>(v); });
    addCount(*c.generate, "--senior", "senior pack size (default 280)",
             [&g](long long v) { g.seniorCount = static_cast<int>(v); });
    addCount(*c.generate, "--jobs", "worker threads (default 8); does not change the result", jobs);
    addCount(*c.generate, "--climbs", "climbs of the first round (default 1200)",
             [&g](long long v) { g.climbs = static_cast<int>(v); });
    addCount(*c.generate, "--steps", "mutations per climb (default 1000)",
             [&g](long long v) { g.climbSteps = static_cast<int>(v); });
    c.generate
        ->add_option("--population", o.population,
                     "draw the packs from this file of `levelgen enumerate` instead of climbing\n"
                     "(its puzzles whose every farthest state is minimal and whose every block\n"
                     "moves somewhere)")
        ->type_name("FILE");
    c.generate->add_option("--out", o.out, "output folder (default assets)")->type_name("DIR");

    Enumeration::Options& e = o.enumeration;
    c.enumerate = app.add_subcommand("enumerate",
                                     "search every placement class of the board without walls: the hardest\n"
                                     "puzzle of every cluster and whether it is minimal; a stopped run\n"
                                     "continues where it left off");
    addCount(*c.enumerate, "--jobs", "worker threads (default 15); does not change the result",
             [&e](long long v) { e.jobs = static_cast<int>(std::max(1LL, v)); });
    c.enumerate->add_option("--out", e.out, "the resumable output file (default enumeration.txt)")
        ->type_name("FILE");
    // The limit is applied before the cast, so a number too big for uint32_t becomes kUnits
    // instead of wrapping round to a small unit.
    addCount(*c.enumerate, "--first", "the first work unit to search (default 0)", [&e](long long v) {
        e.first = static_cast<uint32_t>(std::min<long long>(v, PlacementSearch::kUnits));
    });
    addCount(*c.enumerate, "--units", "how many of the 262144 work units to search (default all)",
             [&e](long long v) {
                 e.units = static_cast<uint32_t>(std::min<long long>(v, PlacementSearch::kUnits));
             });

    c.verify = app.add_subcommand("verify",
                                  "re-solve every level of the four files in DIR; check every stored\n"
                                  "solution is legal, optimal and ends with the fish out");
    c.verify->add_option("DIR", o.dir, "the folder of the four files")->required();
    addCount(*c.verify, "--jobs", "worker threads (default 8)", jobs);

    c.solve = app.add_subcommand("solve",
                                 "solve a board given as 36 characters, rows from the top: 'A' the fish,\n"
                                 "other letters blocks, '.' or 'o' empty");
    c.solve->add_option("BOARD", o.board, "the board")->required();

    c.help = app.add_subcommand("help", "this text");
    // "levelgen generate --help" asks the tool for its help too.
    for (CLI::App* command : {c.generate, c.enumerate, c.verify, c.solve, c.help}) {
        command->set_help_flag();
        // Hands a flag the subcommand does not know up to the app, where -h and --help are
        // registered; without it "generate --help" would be an unknown argument.
        command->fallthrough();
    }
    // No subcommand at all is accepted here, so that "levelgen --help" parses; parse() reports a
    // missing command itself.
    app.require_subcommand(0, 1);
    return c;
}

}  // namespace

bool LevelgenOptions::parse(const std::vector<std::string>& args, std::string& error) {
    CLI::App app;
    bool help = false;
    // The table keeps references into *this, so fields may already have changed when a later
    // argument makes the parse fail.
    const Commands c = describe(app, *this, help);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // args[0], the program name, is now the last element.
    if (!reversed.empty()) reversed.pop_back();
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // Help is tested first because "generate --help" marks generate as parsed too.
    if (help || c.help->parsed())
        command = Command::Help;
    else if (c.generate->parsed())
        command = Command::Generate;
    else if (c.enumerate->parsed())
        command = Command::Enumerate;
    else if (c.verify->parsed())
        command = Command::Verify;
    else if (c.solve->parsed())
        command = Command::Solve;
    else {
        error = "a command is needed: generate, enumerate, verify or solve";
        return false;
    }
    return true;
}

std::string LevelgenOptions::usage() {
    CLI::App app;
    LevelgenOptions unused;
    bool help = false;
    // Nothing is parsed here, so `unused` and `help` keep their initial values; they only give the
    // table something to bind to.
    describe(app, unused, help);
    return app.help("", CLI::AppFormatMode::All);
}
