#pragma once
// The environment of the interface kit's tests: a headless harness (750-unit-wide design
// resolution, the build's generated assets), a recording host, the main and shop sheets
// loaded, and a running scene whose back layer counts the touches and back-key releases
// that reach it (so a test can tell what a dialog lets through).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/scene/Scene.h"
#include "tests/harness/RecordingHost.h"
#include "tests/harness/TestHarness.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    pftest::TestHarness& h() { return *harness_; }
    pf::Scene* scene() const { return scene_.get(); }
    // Centre of the visible area and the visible size.
    pf::Vec2 centre() const;
    pf::Size visible() const;
    // A node's centre in world space.
    static pf::Vec2 worldCentre(const pf::Node* node);
    // Whether node is still in the running scene's tree.
    bool onStage(const pf::Node* node) const;

    // What reached the back layer.
    int backTouches() const { return *backTouches_; }
    int backKeys() const { return *backKeys_; }
    // How many click sounds were played.
    int clickSounds() const;

    std::unique_ptr<pftest::TestHarness> harness_;
    RecordingHost host_;
    pf::RefPtr<pf::Scene> scene_;

private:
    std::shared_ptr<int> backTouches_ = std::make_shared<int>(0);
    std::shared_ptr<int> backKeys_ = std::make_shared<int>(0);
};
