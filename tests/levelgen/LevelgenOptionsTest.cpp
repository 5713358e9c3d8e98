// The level tool's command line.
#include "tools/levelgen/LevelgenOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Puts a program name in front, because LevelgenOptions::parse takes the full argument list with
// the command after that name. args is taken by value, so the insert leaves the caller's case
// table unchanged and its entries can still be printed after a failure.
bool parse(std::vector<std::string> args, LevelgenOptions& o, std::string& error) {
    args.insert(args.begin(), "levelgen");
    return o.parse(args, error);
}

}  // namespace

TEST(LevelgenOptions, ReadsEachCommandAndItsFlags) {
    using Command = LevelgenOptions::Command;
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::function<void(const LevelgenOptions&)> check;
    };
    // Cases with few flags pin down the defaults. The case with two seeds tells the possible
    // readings apart: 011 read as octal would be 9, and keeping the first value would give 10 or
    // 8, so only decimal reading with the last value winning gives 11. A --help after another
    // command still selects Help.
    const std::vector<Case> cases = {
        {{"generate"},
         Command::Generate,
         [](const LevelgenOptions& o) {
             EXPECT_EQ(o.generator.seed, 1u);
             EXPECT_EQ(o.generator.classicCount, 560);
             EXPECT_EQ(o.generator.seniorCount, 280);
             EXPECT_EQ(o.generator.jobs, 8);
             EXPECT_EQ(o.out, "assets");
         }},
        {{"generate", "--seed", "7", "--classic=12", "--senior", "3", "--jobs", "2", "--climbs", "40",
          "--steps", "50", "--out", "/tmp/packs"},
         Command::Generate,
         [](const LevelgenOptions& o) {
             EXPECT_EQ(o.generator.seed, 7u);
             // This command line mixes both spellings: the value may follow an equals sign, as
             // here, or be the next argument, as with --seed 7.
             EXPECT_EQ(o.generator.classicCount, 12);
             EXPECT_EQ(o.generator.seniorCount, 3);
             EXPECT_EQ(o.generator.jobs, 2);
             EXPECT_EQ(o.generator.climbs, 40);
             EXPECT_EQ(o.generator.climbSteps, 50);
             EXPECT_EQ(o.out, "/tmp/packs");
         }},
        // No fewer than one worker; decimal numbers only; the last value stays.
        {{"generate", "--jobs", "0"},
         Command::Generate,
         [](const LevelgenOptions& o) { EXPECT_EQ(o.generator.jobs, 1); }},
        {{"generate", "--seed", "010", "--seed", "011"},
         Command::Generate,
         [](const LevelgenOptions& o) { EXPECT_EQ(o.generator.seed, 11u); }},
        {{"generate", "--population", "all.txt"},
         Command::Generate,
         [](const LevelgenOptions& o) { EXPECT_EQ(o.population, "all.txt"); }},
        {{"enumerate"},
         Command::Enumerate,
         [](const LevelgenOptions& o) {
             // enumerate fills its own jobs and out fields, with defaults that differ from
             // generate's: 15 workers against 8, and a file name instead of assets.
             EXPECT_EQ(o.enumeration.jobs, 15);
             EXPECT_EQ(o.enumeration.out, "enumeration.txt");
             EXPECT_EQ(o.enumeration.first, 0u);
             EXPECT_EQ(o.enumeration.units, PlacementSearch::kUnits);
         }},
        {{"enumerate", "--jobs", "4", "--out", "e.txt", "--first", "100", "--units", "999999"},
         Command::Enumerate,
         [](const LevelgenOptions& o) {
             EXPECT_EQ(o.enumeration.jobs, 4);
             EXPECT_EQ(o.enumeration.out, "e.txt");
             EXPECT_EQ(o.enumeration.first, 100u);
             // 999999 is cut down to kUnits. The limit applies to the count alone: --first 100
             // does not lower it.
             EXPECT_EQ(o.enumeration.units, PlacementSearch::kUnits);
         }},
        {{"verify", "assets"},
         Command::Verify,
         [](const LevelgenOptions& o) {
             EXPECT_EQ(o.dir, "assets");
             // verify takes its worker count from the generator's field, so it shares that default
             // of 8.
             EXPECT_EQ(o.generator.jobs, 8);
         }},
        {{"verify", "packs", "--jobs", "3"},
         Command::Verify,
         [](const LevelgenOptions& o) {
             EXPECT_EQ(o.dir, "packs");
             EXPECT_EQ(o.generator.jobs, 3);
         }},
        {{"solve", "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo"},
         Command::Solve,
         [](const LevelgenOptions& o) { EXPECT_EQ(o.board, "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo"); }},
        {{"--help"}, Command::Help, [](const LevelgenOptions&) {}},
        {{"-h"}, Command::Help, [](const LevelgenOptions&) {}},
        {{"help"}, Command::Help, [](const LevelgenOptions&) {}},
        {{"generate", "--help"}, Command::Help, [](const LevelgenOptions&) {}},
    };
    for (const Case& c : cases) {
        // args[0] needs at least one argument in each case of this table. The label stops after
        // the second argument, so the two cases that begin with generate --seed print the same
        // one.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // A new object for each case, so a value left by the case before cannot pass for a
        // default.
        LevelgenOptions o;
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << error;
        EXPECT_EQ(o.command, c.command);
        c.check(o);
    }
}

TEST(LevelgenOptions, RefusesWhatItCannotRun) {
    const std::vector<std::vector<std::string>> cases = {
        {},                                      // no command
        {"frobnicate"},                          // unknown command
        {"generate", "--seed"},                  // missing value
        {"generate", "--seed", "x"},             // not a number
        {"generate", "--classic", "-3"},         // negative
        {"generate", "--jobs", "2.5"},           // not an integer
        {"generate", "--fast"},                  // unknown flag
        {"generate", "extra"},                   // stray argument
        {"verify"},                              // no folder
        {"verify", "assets", "--jobs", "many"},  // bad worker count
        {"solve"},                               // no board
        {"solve", "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo", "again"},
    };
    for (const auto& args : cases) {
        LevelgenOptions o;
        std::string error;
        // The first case is an empty list, on which back() would be undefined, so a fixed word is
        // printed for it.
        EXPECT_FALSE(parse(args, o, error)) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(error.empty());
    }
}

TEST(LevelgenOptions, HelpListsEveryCommandAndFlag) {
    const std::string usage = LevelgenOptions::usage();
    // The list is kept by hand: a flag added to the parser goes unchecked until its word is added
    // here. Words match as case-sensitive substrings anywhere in the text, so this proves
    // presence, not a correct description.
    for (const char* word :
         {"generate", "verify", "solve", "--seed", "--classic", "--senior", "--jobs", "--climbs", "--steps",
          "--out", "DIR", "BOARD", "--help", "enumerate", "--population", "--first", "--units"})
        EXPECT_NE(usage.find(word), std::string::npos) << word << " missing from\n" << usage;
}
