#pragma once
// LevelgenOptions: the command line of `levelgen`, parsed into values.
//
//   levelgen generate [--seed N] [--classic N] [--senior N] [--jobs N] [--climbs N]
//                     [--steps N] [--population FILE] [--out DIR]
//   levelgen enumerate [--jobs N] [--out FILE] [--first N] [--units N]
//   levelgen verify DIR [--jobs N]
//   levelgen solve BOARD
//   levelgen --help | -h | help
//
// One table of commands and flags (LevelgenOptions.cpp) drives both parse() and usage().
// Numbers are non-negative decimal integers; --jobs below 1 counts as 1. parse() never exits:
// it answers false with a message for a missing command, an unknown flag or argument, or a
// malformed or missing value. Plain value.

#include <string>
#include <vector>

#include "tools/levelgen/Enumeration.h"
#include "tools/levelgen/Generator.h"

struct LevelgenOptions {
    enum class Command { Help, Generate, Enumerate, Verify, Solve };

    Command command = Command::Help;
    Generator::Options generator;  // generate's flags; verify reads only `jobs`
    std::string out = "assets";    // generate: the output folder
    std::string population;        // generate: draw the packs from this enumeration file
    Enumeration::Options enumeration;
    std::string dir;    // verify: the folder of the four files
    std::string board;  // solve: 36 characters, rows from the top

    // argv[0] is skipped.
    bool parse(const std::vector<std::string>& args, std::string& error);

    // The --help text: every command and flag of the table with its help.
    static std::string usage();
};
