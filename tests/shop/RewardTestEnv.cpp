/*
 * Sets up and clears the shared state the reward tests rely on, and gives them helpers to tap
 * nodes, step frames and read back sounds and events. SetUp installs the fixture's own host and
 * loads the shop sheet; TearDown removes both and puts the language back to English. The read-back
 * helpers filter what the host and the harness's audio recorded.
 */
#include "tests/shop/RewardTestEnv.h"

#include "app/Rovav.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionScene.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"

void RewardTest::SetUp() {
    GameTest::SetUp();
    Rovav::setHost(&host_);
    ASSERT_TRUE(pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/shop.plist"));
}

void RewardTest::TearDown() {
    GameTest::TearDown();
    // host_ is a member of the fixture, so the global pointer has to be cleared before the fixture
    // is destroyed.
    Rovav::setHost(nullptr);
    pf::Application::setCurrentLanguageCode("en");
    pf::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

void RewardTest::runEmptyScene() {
    h().runScene(pf::Scene::create());
}

pf::Vec2 RewardTest::worldCentre(const pf::Node* node) {
    const pf::Size& s = node->getContentSize();
    return node->convertToWorldSpace(pf::Vec2(s.width / 2, s.height / 2));
}

void RewardTest::tap(const pf::Node* node) {
    ASSERT_NE(node, nullptr);
    h().tap(worldCentre(node));
}

bool RewardTest::onStage(const pf::Node* node) {
    const pf::Scene* running = pf::Director::getInstance()->getRunningScene();
    for (const pf::Node* n = node; n; n = n->getParent())
        if (n == running) return true;
    return false;
}

void RewardTest::settle() {
    // 180 frames make 3 s at 60 frames a second; the bound keeps an endless transition from
    // hanging the test.
    for (int i = 0; i < 180; ++i) {
        if (!dynamic_cast<pf::TransitionScene*>(pf::Director::getInstance()->getRunningScene())) break;
        h().step();
    }
    h().step();
}

std::vector<std::string> RewardTest::events() const {
    return host_.callsStartingWith("onEvent(");
}

int RewardTest::plays(const std::string& file) const {
    int n = 0;
    for (const auto& call : harness_->audio().plays())
        if (call.path.find(file) != std::string::npos) ++n;
    return n;
}

void RewardTest::clearSounds() {
    harness_->audio().clear();
}
