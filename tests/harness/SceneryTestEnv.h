#pragma once
// The environment of the scenery tests: a headless platform whose visible area is exactly the
// requested size (origin (0, 0)), the chosen skin selected in the secure store, the real
// sheets of the build's asset folder loaded (the main sheet and the skin's), and a running
// scene holding the scenery node at z 10, as the screens hold it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "tests/harness/TestHarness.h"

namespace pf {
class Node;
class Scene;
class Sprite;
}  // namespace pf

class SceneryTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the platform with visible size `visible`, selects `skin` and loads its sheet. The
    // scene is not running yet: fill holder_ / scene_, then call run().
    void start(int skin, pf::Size visible = pf::Size(750, 1334));
    void run();
    // Runs the frame loop once with exactly dt seconds (actions and timers advance by dt).
    void advance(float dt);

    // Direct children of parent that are sprites showing the frame called name.
    static std::vector<pf::Sprite*> spritesWithFrame(const pf::Node* parent, const std::string& name);
    static pf::Sprite* spriteWithFrame(const pf::Node* parent, const std::string& name);

    std::unique_ptr<pftest::TestHarness> harness_;
    pf::Scene* scene_ = nullptr;  // owned by the harness's director once running
    pf::Node* holder_ = nullptr;  // child of scene_ at z 10
    std::vector<std::string> sheets_;
};
