#pragma once
// The two level packs (classic and senior) and their stored solutions. Both level files are
// read once, when the manager is first used, and every layout stays in memory; solutions are
// read again from their hint file at every request (the calls are rare).
//
// Files are packaged assets found through pf::FileUtils: "levels.dat" and "senior.dat"
// (layouts), "hints.dat" and "shints.dat" (solutions, record i for level i). A missing or
// damaged level file leaves its pack empty (or cut before the damaged record); a missing or
// damaged hint file gives empty solutions. Nothing reads past the end of a file.
//
// A process-wide singleton, created on first use and never destroyed. Game thread only.

#include <vector>

#include <json/value.h>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"
#include "game/model/LevelCodec.h"

class LevelManager {
public:
    static LevelManager* getInstance();

    // Reads both level files into the packs (done by the constructor).
    void loadLevels();
    // Appends one layout per record of the level file `file` to out, in file order.
    void loadLevels(const char* file, std::vector<GameState>& out);
    // Decodes one level record (false, out untouched, when it runs past its data).
    static bool readLevel(const LevelData* data, GameState& out);
    // The same layout from JSON: "g" = [goal x, goal y], "b" = [[x, y, type], ...] appended in
    // order. False when the object does not have that shape (out then holds what was read).
    static bool readLevel(const Json::Value& value, GameState& out);

    // senior selects the pack: false classic, true senior.
    int getNumOfLevels(bool senior) const;
    // The stored layout; an index outside the pack gives an empty layout.
    const GameState& getLevel(bool senior, int index) const;
    // Appends the moves of level `index`'s solution to out (not cleared); out stays unchanged
    // when the hint file has no such record.
    void loadHint(bool senior, int index, std::vector<HintAction>& out) const;

    // The packaged file names.
    static const char* const kClassicLevels;  // "levels.dat"
    static const char* const kSeniorLevels;   // "senior.dat"
    static const char* const kClassicHints;   // "hints.dat"
    static const char* const kSeniorHints;    // "shints.dat"

private:
    LevelManager();

    std::vector<GameState> classic_;
    std::vector<GameState> senior_;
};
