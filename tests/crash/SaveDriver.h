#pragma once
// SaveDriver: the game, headless, saving as a player makes it save, for the crash test.
//
// It launches the real application on a given writable folder (the title screen comes up as
// at any start), reports what the stores hold at start, then loops for ever over a seeded
// random choice of the things that save: playing the next level of either pack through the
// QA autoplay (progress counters in "settings", records in "states" / "steps", the perfect
// bonus in "sp"), earning and spending coins, buying a skin ("sp"), choosing a skin
// ("settings") and switching the sound ("UserDefault.json"). Each save is reported on the
// output descriptor in SurvivalLedger's line format: "maybe" before a write, "saved",
// "atleast" or "atmost" once it has completed. The crash test kills it with SIGKILL at
// random moments. Game thread only; one per process.

#include <cstdint>
#include <random>
#include <string>

class SaveDriver {
public:
    SaveDriver(std::string writableFolder, uint32_t seed, int outFd);

    enum class Mode {
        Save,      // report the stores, then save until killed
        LoadOnly,  // report the stores, then "end"
        // The first start over a profile of the old hint counter: "maybe sp.c N" before the
        // first read of the coins (which converts the hints), "saved sp.c N" and "end" after.
        LegacyHints,
    };
    // Starts the game; "ready" once the title screen is up, then as the mode says ("loaded"
    // lines for what the stores hold).
    void run(Mode mode);

private:
    void say(const std::string& line) const;
    void sayValue(const char* verb, const std::string& name, const std::string& json) const;
    void reportLoaded();
    void earnCoins();
    void spendCoins();
    void buySkin();
    void chooseSkin();
    void switchSound();
    void playLevel(bool senior);

    std::string folder_;
    std::mt19937 random_;
    int out_;
};
