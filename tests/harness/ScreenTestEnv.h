#pragma once
// The environment of the screen tests: the headless game on a 1080 x 1920 frame (design size
// by the game's own rule) with the build's generated assets and level packs, a recording
// host, fresh stores, and the title screen's one-time sheet loading forgotten, so that every
// case starts as a fresh install would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "tests/harness/RecordingHost.h"
#include "tests/harness/TestHarness.h"

namespace pf {
class Node;
class Sprite;
}  // namespace pf
class Game;
class SplashLayer;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a new harness (the old one ends first) with this device language and frame;
    // assetDir, when given, is searched before the build's assets.
    void startHarness(const std::string& language, const pf::Size& frame = pf::Size(1080, 1920),
                      const std::string& assetDir = "");
    // Launches the application object as the host does and steps its first frame.
    void launch();
    // Steps frames until no scene transition runs (at most 3 s).
    void settle();

    // The first node of that kind in the running scene, cast; null when there is none.
    template <typename T>
    T* find(const std::string& kind) const {
        return dynamic_cast<T*>(harness_->findByKind(kind));
    }
    SplashLayer* title() const;
    // The sprites of the running scene, read as a drawing backend reads them on their first
    // draw (the headless one reads no picture): each texture's pixels are taken, a deferred
    // one's decoded. Answers the sprites.
    std::vector<const pf::Sprite*> readSpritesOnStage() const;
    // The centre of node's content in design (world) coordinates.
    static pf::Vec2 worldCentre(const pf::Node* node);
    // Taps the centre of node (two frames).
    void tap(const pf::Node* node);

    // The files of every sound played since the last clearSounds.
    std::vector<std::string> playedSounds() const;
    void clearSounds();

    RecordingHost host_;
    std::unique_ptr<pftest::TestHarness> harness_;
};
