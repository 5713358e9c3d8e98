/*
 * Builds a fresh game environment before each test and takes it apart afterwards. Setup creates
 * the harness, resets the stores, installs the host, loads two sheets and runs a scene with a
 * listening back layer. The helpers read the director, the harness and the node tree, so they
 * depend on a setup that succeeded.
 */
#include "tests/ui/UiTestEnv.h"

#include "tests/harness/GameStores.h"

#include "app/Rovav.h"
#include "app/Sounds.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

void UiTest::SetUp() {
    pftest::HarnessOptions options;
    options.designSize = pf::Size(750, 1333.3334f);
    harness_ = std::make_unique<pftest::TestHarness>(options);
    resetGameStores();
    Rovav::setHost(&host_);
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    // A failed assertion leaves setup at once and the test body is skipped, but TearDown still
    // runs, with scene_ unset.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/main.plist")) << "generated assets missing";
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/shop.plist"));

    scene_ = pf::Scene::create();
    pf::Layer* back = pf::Layer::create();
    scene_->addChild(back, -100);
    auto* touches = pf::EventListenerTouchOneByOne::create();
    // The listener captures its own copy of the shared pointer, so the counter exists as long as
    // either the fixture or the listener does.
    std::shared_ptr<int> count = backTouches_;
    touches->onTouchBegan = [count](pf::Touch*, pf::Event*) {
        ++*count;
        return true;
    };
    auto* keys = pf::EventListenerKeyboard::create();
    std::shared_ptr<int> keyCount = backKeys_;
    keys->onKeyReleased = [keyCount](pf::KeyCode key, pf::Event*) {
        if (key == pf::KeyCode::BACK) ++*keyCount;
    };
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, back);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, back);
    h().runScene(scene_.get());
}

void UiTest::TearDown() {
    // The fixture lets go of the scene while the harness still exists.
    scene_ = nullptr;
    harness_.reset();
    // host_ is a member, so its pointer is withdrawn before the fixture is destroyed.
    Rovav::setHost(nullptr);
    resetGameStores();
    pf::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

pf::Vec2 UiTest::centre() const {
    pf::Director* d = pf::Director::getInstance();
    const pf::Size s = d->getVisibleSize();
    // The origin is added because the visible area need not start at (0, 0).
    return d->getVisibleOrigin() + pf::Vec2(s.width / 2, s.height / 2);
}

pf::Size UiTest::visible() const {
    return pf::Director::getInstance()->getVisibleSize();
}

pf::Vec2 UiTest::worldCentre(const pf::Node* node) {
    const pf::Size& s = node->getContentSize();
    return node->convertToWorldSpace(pf::Vec2(s.width / 2, s.height / 2));
}

bool UiTest::onStage(const pf::Node* node) const {
    pf::Scene* running = pf::Director::getInstance()->getRunningScene();
    // Climbs towards the root; a null node or a detached subtree gives false.
    for (const pf::Node* n = node; n; n = n->getParent())
        if (n == running) return true;
    return false;
}

int UiTest::clickSounds() const {
    int n = 0;
    for (const auto& call : harness_->audio().plays())
        if (call.path.find("sfx/start.mp3") != std::string::npos) ++n;
    return n;
}
