/*
 * Starts and ends the headless game around each screen test and gives the test its means of
 * driving and observing it. SetUp builds an English harness; a test may replace it through
 * startHarness, then calls launch to bring up the application and settle to wait out transitions.
 * Everything after that goes through the harness or the Director's running scene.
 */
#include "tests/harness/ScreenTestEnv.h"

#include "tests/harness/GameStores.h"

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Sounds.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionScene.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Node.h"

void ScreenTest::SetUp() {
    startHarness("en");
}

void ScreenTest::TearDown() {
    // The harness goes first, so scenes exit while the host is still set; the host is then unset
    // because host_ dies with the fixture.
    harness_.reset();
    Rovav::setHost(nullptr);
    resetGameStores();
}

void ScreenTest::startHarness(const std::string& language, const pf::Size& frame,
                              const std::string& assetDir) {
    // Assigning the new harness alone would construct it before destroying the old one, whose
    // destructor would then tear down the shared singletons under it.
    harness_.reset();
    pftest::HarnessOptions options;
    options.frameSize = frame;
    options.designSize = AppDelegate::designResolutionFor(frame.width, frame.height);
    options.language = language;
    if (!assetDir.empty()) options.assetDirs = {assetDir};
    harness_ = std::make_unique<pftest::TestHarness>(options);
    Rovav::setHost(&host_);

    resetGameStores();
    LevelManager::getInstance()->loadLevels();
}

void ScreenTest::launch() {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness_->step();
}

void ScreenTest::settle() {
    // 180 frames of 1/60 s make the 3 s limit; a transition still running then is left without a
    // failure.
    for (int i = 0; i < 180; ++i) {
        if (!dynamic_cast<pf::TransitionScene*>(pf::Director::getInstance()->getRunningScene())) break;
        harness_->step();
    }
    harness_->step();
}

SplashLayer* ScreenTest::title() const {
    return find<SplashLayer>("SplashLayer");
}

// Walks the tree with an explicit stack, so the last child comes first and the result is not in
// drawing order. Hidden sprites are included, and no running scene gives an empty list.
std::vector<const pf::Sprite*> ScreenTest::readSpritesOnStage() const {
    std::vector<const pf::Sprite*> sprites;
    std::vector<const pf::Node*> open = {pf::Director::getInstance()->getRunningScene()};
    while (!open.empty()) {
        const pf::Node* node = open.back();
        open.pop_back();
        if (node == nullptr) continue;
        if (const auto* sprite = dynamic_cast<const pf::Sprite*>(node)) {
            sprites.push_back(sprite);
            if (sprite->getTexture()) sprite->getTexture()->getImage();
        }
        open.insert(open.end(), node->getChildren().begin(), node->getChildren().end());
    }
    return sprites;
}

pf::Vec2 ScreenTest::worldCentre(const pf::Node* node) {
    const pf::Size size = node->getContentSize();
    return node->convertToWorldSpace(pf::Vec2(size.width / 2, size.height / 2));
}

void ScreenTest::tap(const pf::Node* node) {
    // A null node fails the test but leaves only this function; the caller's next lines still run.
    ASSERT_NE(node, nullptr);
    harness_->tap(worldCentre(node));
}

std::vector<std::string> ScreenTest::playedSounds() const {
    std::vector<std::string> files;
    for (const auto& call : harness_->audio().plays()) {
        // Cuts the folder in front: "/a/sfx/b.ogg" becomes "sfx/b.ogg", while a path without
        // "sfx/" stays whole.
        const size_t slash = call.path.find("sfx/");
        files.push_back(slash == std::string::npos ? call.path : call.path.substr(slash));
    }
    return files;
}

void ScreenTest::clearSounds() {
    harness_->audio().clear();
}
