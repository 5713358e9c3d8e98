/*
 * Builds and takes down a scene for tests that look up sprites by frame name. start() makes the
 * harness, stores, sheets and a scene not yet on stage; the test fills holder_, run() puts the
 * scene on stage and advance() moves it on. sheets_ keeps the list that TearDown() unloads.
 */
#include "tests/harness/SceneryTestEnv.h"

#include "tests/harness/GameStores.h"

#include "app/SecureSettings.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "shop/SkinManager.h"

void SceneryTest::start(int skin, pf::Size visible) {
    pftest::HarnessOptions options;
    options.frameSize = visible;
    options.designSize = visible;
    harness_ = std::make_unique<pftest::TestHarness>(options);
    resetGameStores();
    // Written after resetGameStores(), so the reset cannot undo the choice.
    SecureSettings::setInt("skin", skin);
    sheets_ = {"res/main.plist", SkinManager::getInstance()->getSkin(skin).plist};
    for (const std::string& s : sheets_)
        ASSERT_TRUE(pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(s)) << s;
    scene_ = pf::Scene::create();
    holder_ = pf::Node::create();
    scene_->addChild(holder_, 10);
}

void SceneryTest::run() {
    harness_->runScene(scene_);
}

// Bypasses the harness's step(), so the fixed clock is not advanced here.
void SceneryTest::advance(float dt) {
    pf::Director::getInstance()->mainLoop(dt);
}

void SceneryTest::TearDown() {
    for (const std::string& s : sheets_) pf::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(s);
    harness_.reset();
    resetGameStores();
}

std::vector<pf::Sprite*> SceneryTest::spritesWithFrame(const pf::Node* parent, const std::string& name) {
    std::vector<pf::Sprite*> found;
    for (pf::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<pf::Sprite*>(child);
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == name)
            found.push_back(sprite);
    }
    return found;
}

// Two matches give null just as none does, so a test that expects one sprite also notices a
// duplicate.
pf::Sprite* SceneryTest::spriteWithFrame(const pf::Node* parent, const std::string& name) {
    std::vector<pf::Sprite*> found = spritesWithFrame(parent, name);
    return found.size() == 1 ? found[0] : nullptr;
}
