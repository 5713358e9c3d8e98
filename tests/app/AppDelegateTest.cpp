/*
 * Checks the app's start and its scene switch against the fixture's backend and recording host:
 * the design size for a frame, what launch sets up and cleans away, and the pause and return
 * around the background. A frame is stepped after a launch or a scene change before the running
 * scene is read. Where the time zone or a process id matters, the test makes its own.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/PushManager.h"
#include "app/Sounds.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionFade.h"
#include "platform/scene/Scene.h"
#include "shop/SkinManager.h"
#include "tests/harness/AppTestEnv.h"

using AppDelegateTest = AppTest;

TEST(DesignResolution, KeepsTheFrameAspectAndTheMinimumSize) {
    // The size keeps the frame's aspect and is no smaller than 750 x 1330. 1080 x 2340 takes width
    // 750 and gets height 1625; 1200 x 1920 would be only 1200 high at that width, so height 1330
    // leads and the width is 1200 / 1920 * 1330 = 831.25. At exactly 3:4 the width is a round
    // 1000, while the slightly narrower 767 x 1024 keeps height 1330.
    const struct {
        float w, h, dw, dh;
    } cases[] = {
        {1080, 1920, 750, 1333.333f},  {1080, 2340, 750, 1625},      {1200, 1920, 831.25f, 1330},
        {1536, 2048, 1000, 1333.333f}, {768, 1024, 1000, 1333.333f}, {767, 1024, 996.2f, 1330},
        {750, 1330, 750, 1330},        {1500, 2660, 750, 1330},
    };
    for (const auto& c : cases) {
        const pf::Size d = AppDelegate::designResolutionFor(c.w, c.h);
        EXPECT_NEAR(d.width, c.dw, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(d.height, c.dh, 0.01) << c.w << "x" << c.h;
    }
}

TEST(DesignResolution, ADegenerateFrameGivesTheMinimum) {
    const pf::Size d = AppDelegate::designResolutionFor(0, 0);
    EXPECT_EQ(d.width, 750);
    EXPECT_EQ(d.height, 1330);
}

TEST_F(AppDelegateTest, RenderingContextAttributes) {
    AppDelegate app;
    app.initGLContextAttrs();
    const pf::GLContextAttrs a = pf::Application::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamplingCount, 0);
}

TEST_F(AppDelegateTest, LaunchSetsUpTheDirectorRunsTheFirstSceneAndSchedulesTheReminder) {
    backend_.view().setFrameSize(pf::Size(1200, 1920));
    AppDelegate app;
    pf::Scene* first = nullptr;
    app.setFirstSceneFactory([&first] { return first = pf::Scene::create(); });
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    pf::Director* d = pf::Director::getInstance();
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_NEAR(d->getVisibleSize().width, 831.25, 0.01);
    EXPECT_NEAR(d->getVisibleSize().height, 1330, 0.01);
    backend_.step(1 / 60.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(d->getRunningScene(), first);

    const auto reminders = host_.callsStartingWith("scheduleNotification(");
    ASSERT_EQ(reminders.size(), 1u);
    bool known = false;
    for (int i = 0; i < PushManager::kNumOfTexts; ++i)
        known |= reminders[0].find(PushManager::text(i)) != std::string::npos;
    EXPECT_TRUE(known) << reminders[0];
}

TEST_F(AppDelegateTest, LaunchWithoutAViewFails) {
    // Without a backend and with the director reset there is no view to find, so launch must
    // report failure until a view factory supplies one.
    pf::uninstallBackend();
    pf::Director::getInstance()->reset();
    AppDelegate app;
    EXPECT_FALSE(app.applicationDidFinishLaunching());
    app.setViewFactory([this](const std::string& title) -> pf::View* {
        EXPECT_EQ(title, "doderor");
        return &backend_.view();
    });
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(pf::Director::getInstance()->getView(), &backend_.view());
    pf::installBackend(backend_);
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndSounds) {
    writeAsset("sfx/bg.mp3", "x");
    Sounds::playBackgroundMusic();
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(pf::Director::getInstance()->isAnimating());
    const auto plays = backend_.audio().plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(backend_.audio().isPaused(plays[0].id));
    app.applicationWillEnterForeground();
    EXPECT_TRUE(pf::Director::getInstance()->isAnimating());
    EXPECT_FALSE(backend_.audio().isPaused(plays[0].id));
}

TEST_F(AppDelegateTest, SwitchFadesInTheSkinColour) {
    pf::Director* d = pf::Director::getInstance();
    d->runWithScene(pf::Scene::create());
    backend_.step(0.016f);
    ASSERT_TRUE(SkinManager::getInstance()->trySkin(1));  // the night skin fades in dark teal
    pf::Scene* next = pf::Scene::create();
    switch2Scene(next, 0.8f);
    backend_.step(0.016f);
    auto* fade = dynamic_cast<pf::TransitionFade*>(d->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), pf::Color3B(0, 101, 115));
    // 60 steps of 0.016 s make 0.96 s, past the 0.8 s of the fade; before that the running scene
    // is the transition and not next.
    for (int i = 0; i < 60; ++i) backend_.step(0.016f);
    EXPECT_EQ(d->getRunningScene(), next);
    switch2Scene(nullptr, 0.8f);  // ignored
    backend_.step(0.016f);
    EXPECT_EQ(d->getRunningScene(), next);
}

TEST(PushManager, NextNoonIsTomorrow) {
    // Noon is counted in local time, so the zone is fixed first. At 10:00 today's noon is 2 h
    // away, but the result is tomorrow's, 2 + 24 = 26 h; one second before midnight it is 12 h and
    // 1 s.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t tenAm = 1704103200;  // 2024-01-01 10:00:00 UTC
    EXPECT_EQ(PushManager::secondsToNextNoon(tenAm), 26 * 3600);
    const std::time_t lateDec31 = 1704067199;  // 2023-12-31 23:59:59 UTC
    EXPECT_EQ(PushManager::secondsToNextNoon(lateDec31), 12 * 3600 + 1);
}

TEST_F(AppDelegateTest, LaunchRemovesStaleTemporaryFilesOfCrashedSavesOnly) {
    // The child ends at once and is then waited for; without the wait it would stay a zombie,
    // whose id still counts as existing.
    const pid_t child = ::fork();  // a process id that is certainly not alive any more
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    writeFile("sp.tmp" + dead + "-4", "half a save");
    writeFile("imgCache/a.png.tmp" + dead + "-9", "half a picture");
    // The store itself and near misses of the pattern .tmp, process id, dash, number: one lacks
    // the number, one has more text after it, one has no id. A looser match would delete them.
    const std::vector<std::string> kept = {"sp", "sp.tmp" + dead, "sp.tmp" + dead + "-4.old", "notes.tmp"};
    for (const auto& name : kept) writeFile(name, "not ours");
    AppDelegate app;
    app.setFirstSceneFactory([] { return pf::Scene::create(); });
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_FALSE(fileExists("sp.tmp" + dead + "-4"));
    EXPECT_FALSE(fileExists("imgCache/a.png.tmp" + dead + "-9"));
    for (const auto& name : kept) EXPECT_EQ(readFile(name), "not ours") << name;
}
