// The level progress inputs from outside: the record files "states" and "steps" of the
// writable directory and the server's answer to a progress sync. The first input byte picks
// the input (mod 3: states, steps, sync answer; bit 2 = jump for the sync) and the rest is
// its content. A record file is read, every record queried, one new record saved and the file
// read again: the other records must be kept. A sync answer may only raise the counters.
#include <string>
#include <vector>

#include "app/SecureSettings.h"
#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "game/LevelManager.h"

namespace {

constexpr int kLevels = 24;
constexpr int kProbe = 7;  // the level whose record the target saves

void resetCounters() {
    FuzzEnv::removeFile(FuzzEnv::get().writable() + SecureSettings::kFileName);
    SecureSettings::unload();
    SecureSettings::setInt(LevelManager::kUnlock, 5);
    SecureSettings::setInt(LevelManager::kSeniorUnlock, 3);
}

void records(LevelManager* lm, std::vector<float>& times, std::vector<bool>& perfect) {
    times.clear();
    perfect.clear();
    for (int i = -1; i < kLevels; ++i) {
        times.push_back(lm->getBestTime(i));
        perfect.push_back(lm->isPerfect(i));
    }
}

}  // namespace

namespace lumofuzz {

int levelRecords(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    if (size == 0) return 0;
    const int mode = data[0] % 3;
    const bool jump = (data[0] & 4) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    LevelManager* lm = LevelManager::getInstance();
    resetCounters();

    if (mode == 2) {
        lm->onSyncStateResponse(jump, false, text);
        fuzzCheck(lm->getNumOfFinishedLevels(false) == 5 && lm->getNumOfFinishedLevels(true) == 3,
                  "a failed request changes nothing");
        lm->onSyncStateResponse(jump, true, text);
        fuzzCheck(lm->getNumOfFinishedLevels(false) >= 5 && lm->getNumOfFinishedLevels(true) >= 3,
                  "a sync never lowers the unlock counters");
        (void)lm->getCurrentLevel(false);
        (void)lm->getCurrentLevel(true);
        (void)lm->makeSyncStateBody();
        return 0;
    }

    const char* name = mode == 0 ? LevelManager::kStatesFile : LevelManager::kStepsFile;
    FuzzEnv::writeFile(env.writable() + name, text);
    lm->loadFinishStates();
    lm->loadUsedSteps();
    std::vector<float> times, times2;
    std::vector<bool> perfect, perfect2;
    records(lm, times, perfect);

    if (mode == 0)
        lm->saveFinishTime(false, kProbe, 12.5f);
    else
        lm->saveUsedSteps(true, kProbe, 9, true);
    const float oldTime = times[kProbe + 1];
    lm->loadFinishStates();
    lm->loadUsedSteps();
    records(lm, times2, perfect2);
    for (int i = -1; i < kLevels; ++i) {
        const size_t at = size_t(i + 1);
        if (i == kProbe) continue;
        fuzzCheck(times2[at] == times[at] || (times2[at] != times2[at] && times[at] != times[at]),
                  "saving one record keeps the other times");
        fuzzCheck(perfect2[at] == perfect[at], "saving one record keeps the other marks");
    }
    if (mode == 0) {
        const float t = times2[kProbe + 1];
        fuzzCheck(t == 12.5f || (t == oldTime && oldTime <= 12.5f), "the best time is kept or improved");
    }
    FuzzEnv::removeFile(env.writable() + LevelManager::kStatesFile);
    FuzzEnv::removeFile(env.writable() + LevelManager::kStepsFile);
    lm->loadFinishStates();
    lm->loadUsedSteps();
    return 0;
}

}  // namespace lumofuzz
