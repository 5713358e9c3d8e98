#pragma once
// The environment of the ad tests: the play-scene fixture (its small level packs, see
// GameTestEnv.h) with a recording host whose ad units are all enabled and ready, and helpers
// that set the progress counters, solve the fixture levels by drags and read what the ad
// policy did (dialogs on stage, ads asked of the host).

#include <string>
#include <vector>

#include "tests/harness/GameTestEnv.h"
#include "tests/harness/RecordingHost.h"

class AdsTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The levels finished in sequence of each pack ("unlock", "sensiorUnlock").
    static void setProgress(int classic, int senior);
    // Plays classic level 2 (the fish two cells from the exit) and drags the fish out.
    void solveClassic2();
    // Plays senior level 2 with the shortest solution (perfect) or one move above its length.
    void solveSenior2(bool perfect);
    // The host's showAd calls of unit since the last clear.
    int adsShown(int unit) const;
    // A node of that kind in the running scene.
    bool onStage(const std::string& kind) const;
    // Taps the centre of a node (world coordinates).
    void tapNode(const pf::Node* node);

    RecordingHost host_;
};
