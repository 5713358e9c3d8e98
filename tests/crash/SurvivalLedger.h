#pragma once
// SurvivalLedger: what the game has reported saved, and so what must be on disk after a kill.
//
// The game under test (SaveDriver) reports each save on a line of its own, the member named
// as StoreSnapshot names it and the value as JSON:
//   maybe NAME VALUE     a write of VALUE to NAME starts: until it is reported saved, either
//                        the value saved before or this one may be on disk
//   saved NAME VALUE     NAME holds VALUE on disk now (an exact member: coins, the skin, sound)
//   atleast NAME NUMBER  NAME holds NUMBER or more (a counter that only grows: levels opened)
//   atmost NAME NUMBER   NAME holds NUMBER or less (a record that only improves: best times)
//   loaded NAME VALUE    the game read VALUE from NAME at start
// check() compares a snapshot with every fact (booleans count as 0 and 1, null as missing);
// settle() then takes the snapshot as the saved state the next run starts from. Plain value.

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

class StoreSnapshot;

class SurvivalLedger {
public:
    // Takes one line of the game's report; false (nothing kept) for a line it cannot read.
    bool take(const std::string& line);
    // One "NAME: ..." line per fact that the snapshot breaks.
    std::vector<std::string> check(const StoreSnapshot& disk) const;
    // One line per value the game read at start that differs from what lay on disk before.
    std::vector<std::string> checkLoaded(const StoreSnapshot& before) const;
    // The snapshot becomes the saved state: the exact members take its values, no write is
    // under way, and the values read at start are forgotten.
    void settle(const StoreSnapshot& disk);

    // Counts of facts taken, for the summary.
    long savesReported() const { return saves_; }

private:
    struct Exact {
        bool known = false;
        Json::Value saved;
        std::vector<Json::Value> underWay;
    };
    std::map<std::string, Exact> exact_;
    std::map<std::string, double> atLeast_;
    std::map<std::string, double> atMost_;
    std::map<std::string, Json::Value> loaded_;
    long saves_ = 0;
};
