#pragma once
// The two level packs (classic and senior), their stored solutions, and the player's progress
// in both. Both level files are read once, when the manager is first used, and every layout
// stays in memory; solutions are read again from their hint file at every request (the calls
// are rare).
//
// Files are packaged assets found through pf::FileUtils: "levels.dat" and "senior.dat"
// (layouts), "hints.dat" and "shints.dat" (solutions, record i for level i). A missing or
// damaged level file leaves its pack empty (or cut before the damaged record); a missing or
// damaged hint file gives empty solutions. Nothing reads past the end of a file.
//
// Progress. A level is named by its pack (senior = false classic, true senior) and its index
// from 0. Four counters live in the secure settings store and are read at every use:
// "unlock" / "sensiorUnlock" (levels finished in sequence: 0 .. unlock are open, those below
// are finished) and "curLvl" / "sensiorLvl" (the current level of each pack). Records live in
// two JSON files of the writable directory, mirrored in memory: "states" (best clear time in
// seconds of classic levels, key = index in decimal) and "steps" (fewest moves of senior
// levels, key = index; key "p<index>" = true when that record was a perfect solve). A missing
// record file reads as empty. An unparsable, non-object or oversized one is copied aside as
// "<name>.bad" (logged) and reads as empty; the next record replaces it (its data is lost
// already, the copy keeps it). One that exists but cannot be read reads as empty and is never
// written over nor deleted while the game runs: new records stay in memory. A member of the
// wrong type counts as no record. The counters never depend on the record files.
//
// A process-wide singleton, created on first use and never destroyed. Game thread only.

#include <string>
#include <vector>

#include <json/value.h>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"
#include "game/model/LevelCodec.h"
#include "platform/io/StoreFile.h"

class LevelManager {
public:
    static LevelManager* getInstance();

    // Reads both level files into the packs, replacing what they held (done by the
    // constructor).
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

    // --- progress -------------------------------------------------------------------
    // "curLvl" / "sensiorLvl" (0 when unset or negative).
    int getCurrentLevel(bool senior) const;
    // Stores level as the pack's current level when 0 <= level < getNumOfLevels(senior);
    // otherwise does nothing.
    void setCurrentLevel(bool senior, int level);
    // "unlock" / "sensiorUnlock".
    int getNumOfFinishedLevels(bool senior) const;
    // Both unlock counters together.
    int getTotalFinished() const;
    // The pack's unlock counter is below level.
    bool isLocked(bool senior, int level) const;
    // level is below the pack's unlock counter.
    bool isFinished(bool senior, int level) const;
    // Best clear time of a classic level in seconds; 0 without a record.
    float getBestTime(int level) const;
    // Whether the senior record of level was a perfect solve.
    bool isPerfect(int level) const;

    // A classic level was solved in `seconds`. Keeps the smaller time (the file "states" is
    // written only when the record improves), opens the next level on a first solve (and
    // reports the reached level to analytics and synchronises the counters from level 1 on),
    // makes level + 1 current, and reports the time to the web host.
    // A negative index is ignored; a time that is negative or not finite opens the level but
    // is not recorded.
    void saveFinishTime(bool senior, int level, float seconds);
    // A senior level was solved with `steps` moves; perfect = within the stored solution's
    // length. Keeps the fewest moves and, with a new record made perfectly, adds the perfect
    // mark (the file "steps" is written only then); opens the next level on a first solve
    // (synchronising the counters from level 1 on) and makes level + 1 current. A negative index is ignored;
    // a negative count is not recorded.
    void saveUsedSteps(bool senior, int level, int steps, bool perfect);

    // Reports a classic clear time to the game's web host ("api/finishTime"), logged in or
    // not; the answer is only logged.
    void uploadFinishTime(int level, float seconds);
    // Merges the two unlock counters with the server ("lumo/states") when a session is
    // stored; nothing otherwise. With jump (after a login) a raised pack's current level
    // moves to its new first unfinished level. The answer of a session that has ended by the
    // time it arrives (a logout) is dropped.
    void syncState(bool jump);
    // Applies the server's answer to a progress sync: each unlock counter becomes the larger
    // of its value and the server's ("state" . "last_level" / "last_senior"); with jump, the
    // current level of a raised pack moves to the new counter. A failed request, a body that
    // does not parse or lacks "state", leaves everything as it was.
    void onSyncStateResponse(bool jump, bool ok, const std::string& body);
    // The body of a progress sync: {"last_level": unlock, "last_senior": sensiorUnlock}.
    Json::Value makeSyncStateBody() const;
    // The body of a clear-time report: {"level": level, "time": seconds}.
    static Json::Value makeFinishTimeBody(int level, float seconds);

    // Forgets all progress: the four counters become 0, both record files are deleted (not one
    // that could not be read) and
    // the records in memory are emptied (so a later save cannot write them back).
    void clearStates();

    // Read / write the record files from / to memory.
    void loadFinishStates();
    void saveFinishStates();
    void loadUsedSteps();
    void saveUsedSteps();

    // The settings keys and record file names.
    static const char* const kUnlock;          // "unlock"
    static const char* const kSeniorUnlock;    // "sensiorUnlock"
    static const char* const kCurLevel;        // "curLvl"
    static const char* const kSeniorCurLevel;  // "sensiorLvl"
    static const char* const kStatesFile;      // "states"
    static const char* const kStepsFile;       // "steps"

    // The packaged file names.
    static const char* const kClassicLevels;  // "levels.dat"
    static const char* const kSeniorLevels;   // "senior.dat"
    static const char* const kClassicHints;   // "hints.dat"
    static const char* const kSeniorHints;    // "shints.dat"

private:
    LevelManager();

    std::vector<GameState> classic_;
    std::vector<GameState> senior_;
    Json::Value finishStates_;  // mirror of "states"; null or an object
    Json::Value usedSteps_;     // mirror of "steps"; null or an object
    pf::StoreFile statesFile_;
    pf::StoreFile stepsFile_;
};
