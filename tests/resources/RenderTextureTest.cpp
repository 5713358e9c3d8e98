// Render textures: a background save calls back on the game thread with a readable JPEG of
// what was drawn; a save still running at a reset never calls back.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/io/FileUtils.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

TEST(RenderTextureTest, SaveCallsBackOnTheGameThreadWithAJpegOfTheSize) {
    restest::Fixture fx;
    fx.harness().runScene(Scene::create());
    RenderTexture* rt = RenderTexture::create(120, 80);
    ASSERT_NE(rt, nullptr);
    rt->retain();
    rt->beginWithClear(1, 0, 0, 1);
    rt->render(LayerColor::create(Color4B(0, 0, 255, 255), 50, 50));
    rt->end();

    const std::thread::id gameThread = std::this_thread::get_id();
    bool called = false;
    std::thread::id calledOn;
    std::string path;
    RenderTexture* sender = nullptr;
    ASSERT_TRUE(rt->saveToFile("shot.jpg", true, [&](RenderTexture* r, const std::string& p) {
        called = true;
        calledOn = std::this_thread::get_id();
        sender = r;
        path = p;
    }));
    for (int i = 0; i < 500 && !called; ++i) {
        fx.harness().step();
        if (!called) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(called);
    EXPECT_EQ(calledOn, gameThread);
    EXPECT_EQ(sender, rt);
    EXPECT_EQ(path, fx.harness().writablePath() + "shot.jpg");

    Image saved;
    ASSERT_TRUE(saved.initWithFile(path));
    EXPECT_EQ(saved.width(), 120);
    EXPECT_EQ(saved.height(), 80);
    EXPECT_FALSE(saved.hasAlpha());
    // The headless renderer draws into the target: red where it was cleared, the blue square
    // in the lower-left corner (give or take JPEG rounding).
    Color4B c = restest::pixelAt(saved, 0.9f, 0.1f);
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 16);
    EXPECT_EQ(c.a, 255);
    Color4B square = restest::pixelAt(saved, 20.0f / 120, 1 - 20.0f / 80);
    EXPECT_LT(square.r, 16);
    EXPECT_GT(square.b, 240);
    rt->release();
}

TEST(RenderTextureTest, ASaveRunningAtAResetIsJoinedAndNeverCallsBack) {
    int called = 0;
    {
        restest::Fixture fx;
        fx.harness().runScene(Scene::create());
        RenderTexture* rt = RenderTexture::create(400, 400);
        ASSERT_NE(rt, nullptr);
        rt->beginWithClear(0, 1, 0, 1);
        rt->end();
        ASSERT_TRUE(
            rt->saveToFile("late.jpg", true, [&called](RenderTexture*, const std::string&) { ++called; }));
    }  // the harness resets the Director with the save in flight
    restest::Fixture next;
    next.harness().runScene(Scene::create());
    for (int i = 0; i < 20; ++i) {
        next.harness().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(called, 0);
}

TEST(RenderTextureTest, BadSizeGivesNull) {
    restest::Fixture fx;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

}  // namespace
