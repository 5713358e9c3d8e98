#pragma once
// The environment of the reward and trial tests: the play-scene fixture (its small level
// packs, the build's pictures) with the shop sheet loaded too and a recording host installed,
// so that analytics events can be read back. A case either starts a play scene (start) or
// runs an empty scene (runEmptyScene), as at launch.

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "tests/harness/GameTestEnv.h"
#include "tests/harness/RecordingHost.h"

namespace pf {
class Node;
}

class RewardTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    pftest::TestHarness& h() { return *harness_; }
    void runEmptyScene();
    // Taps the centre of node's content (two frames).
    void tap(const pf::Node* node);
    static pf::Vec2 worldCentre(const pf::Node* node);
    // Whether node is in the running scene's tree.
    static bool onStage(const pf::Node* node);
    // Steps frames until no scene transition runs (at most 3 s), then one more.
    void settle();
    // The analytics events sent, in order.
    std::vector<std::string> events() const;
    // How many times the file (e.g. "sfx/win.mp3") was played since the last clearSounds.
    int plays(const std::string& file) const;
    void clearSounds();

    RecordingHost host_;
};
