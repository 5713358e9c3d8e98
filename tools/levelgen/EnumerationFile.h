#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelgen/PlacementSearch.h"

// The resumable output of `levelgen enumerate`: a text file, one block per finished work unit,
// appended as each unit finishes, so a run that was stopped continues where it left off.
//
//   lumo-levelgen-enumeration 2                     header: the format version
//   unit U classes C clusters K states S lengths L:N ...   (clusters by their length)
//   p LENGTH CLUSTER_SIZE BOARD TRAITS              one line per minimal puzzle (board text,
//                                                   PlacementSearch::Trait bits)
//   end U                                           the unit is complete
//
// A block is written with one append and flushed; a block without its end line (a run killed
// while writing) is cut off when the file is opened again. A file that exists but is not an
// enumeration file of this version is refused and left as it is. Used from one thread; the
// enumeration serialises its writers.
class EnumerationFile {
public:
    static constexpr int kVersion = 2;

    ~EnumerationFile();

    // Opens `path` for appending, creating it with its header when missing. Reads the units
    // already finished into `done` (their reports, in file order). False with a reason for a
    // file that cannot be read, written or decoded.
    bool open(const std::string& path, std::vector<PlacementSearch::UnitReport>& done, std::string& why);
    // Appends one finished unit. False when the write fails.
    bool append(const PlacementSearch::UnitReport& report);
    void close();

    // Reads a whole enumeration file (complete or not): every finished unit's report.
    static bool read(const std::string& path, std::vector<PlacementSearch::UnitReport>& units,
                     std::string& why);

    // The text block of one unit, and its parser (false for a malformed block).
    static std::string format(const PlacementSearch::UnitReport& report);

private:
    // Parses `text`; `complete` gets the length of the prefix made of whole blocks.
    static bool parse(const std::string& text, std::vector<PlacementSearch::UnitReport>& units,
                      size_t& complete, std::string& why);

    std::FILE* file_ = nullptr;
};
