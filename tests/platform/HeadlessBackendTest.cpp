// The headless backend: counted submissions, render targets, input queued for the next frame.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

TEST(HeadlessBackend, CountsWhatIsDrawnEachFrame) {
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    scene->addChild(pf::LayerColor::create(pf::Color4B(255, 0, 0, 255), 10, 10));
    // Alpha 0 is what makes this layer leave no trace in the counters below.
    scene->addChild(pf::LayerColor::create(pf::Color4B(0, 0, 255, 0), 10, 10));  // transparent: skipped
    h.runScene(scene);
    h.step();
    // One submission of four vertices is the red layer's quad alone; the second layer would double
    // both numbers.
    EXPECT_EQ(h.renderer().lastFrame().triangleSubmissions, 1u);
    EXPECT_EQ(h.renderer().lastFrame().vertices, 4u);
    // A lower bound: runScene already runs a frame to put the scene on stage, and step adds
    // another.
    EXPECT_GE(h.backend().view().getPresentedFrames(), 2u);
}

TEST(HeadlessBackend, RenderTargetsReadBackAsTheirClearColour) {
    pftest::TestHarness h;
    // The blank texture starts as all zeros, so the non-zero bytes read back later can only come
    // from the clear in beginRenderTarget.
    pf::RefPtr<pf::Texture2D> target = pf::Texture2D::createBlank(8, 4, pf::Color4B(0, 0, 0, 0));
    ASSERT_TRUE(target);
    pf::Renderer& r = h.renderer();
    r.beginRenderTarget(target.get(), pf::Color4F(1, 0.5f, 0, 1));
    // Nothing is drawn between begin and end; the clear alone must reach the pixels.
    r.endRenderTarget();
    pf::Image image;
    ASSERT_TRUE(r.readRenderTarget(target.get(), image));
    EXPECT_EQ(image.width(), 8);
    EXPECT_EQ(image.height(), 4);
    EXPECT_EQ(image.data()[0], 255);
    // 0.5 * 255 is 127.5, which has to round up to 128; truncating would give 127.
    EXPECT_EQ(image.data()[1], 128);
    // Index 3 is the alpha of the first pixel, so the image holds four bytes per pixel.
    EXPECT_EQ(image.data()[3], 255);
    EXPECT_FALSE(r.readRenderTarget(nullptr, image));
}

TEST(HeadlessBackend, QueuedInputWaitsForTheNextFrame) {
    pftest::TestHarness h;
    h.runScene(pf::Scene::create());
    // Queueing only stores the event. The count stays at 1 until step runs a frame, which empties
    // the queue.
    h.backend().view().queueKey(pf::KeyCode::BACK, false);
    EXPECT_EQ(h.backend().view().getQueuedInputCount(), 1u);
    h.step();
    EXPECT_EQ(h.backend().view().getQueuedInputCount(), 0u);
}

TEST(Application, LanguageCodesNormaliseAndMapToTheEnumeration) {
    struct Case {
        const char* given;
        const char* code;
        pf::LanguageType type;
    } cases[] = {
        {"en", "en", pf::LanguageType::ENGLISH},
        {"en-GB", "en-GB", pf::LanguageType::ENGLISH},
        {"zh-Hans", "zh-Hans", pf::LanguageType::CHINESE},
        {"zh_CN", "zh-Hans", pf::LanguageType::CHINESE},
        {"zh-TW", "zh-Hant", pf::LanguageType::CHINESE},
        {"zh-Hant-HK", "zh-Hant", pf::LanguageType::CHINESE},
        {"fr", "fr", pf::LanguageType::OTHER},
        {"", "en", pf::LanguageType::ENGLISH},
    };
    for (const auto& c : cases) {
        // Chinese codes are reduced to a script, from the region if need be: zh_CN gives zh-Hans,
        // zh-TW gives zh-Hant. Other codes keep their text, even fr, which has no enumerator of
        // its own, and an empty code falls back to en.
        pf::Application::setCurrentLanguageCode(c.given);
        EXPECT_EQ(pf::Application::getCurrentLanguageCode(), c.code) << c.given;
        EXPECT_EQ(pf::Application::getCurrentLanguage(), c.type) << c.given;
    }
    // The number itself is pinned, so reordering the enumeration fails here even though the table
    // above would still pass.
    EXPECT_EQ(static_cast<int>(pf::LanguageType::CHINESE), 1);
    // The language is static and outlives this test, so it is put back to English whatever row the
    // table ends with.
    pf::Application::setCurrentLanguageCode("en");
}

TEST(Application, TheOneInstanceRegistersItselfAndKeepsItsContextAttributes) {
    struct App : pf::Application {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        void initGLContextAttrs() override { setGLContextAttrs(pf::GLContextAttrs{8, 8, 8, 8, 24, 8, 0}); }
    };
    // Needs a process in which no other Application object is alive at this point.
    EXPECT_EQ(pf::Application::getInstance(), nullptr);
    {
        // Construction registers the instance and destruction clears it, so the block must close
        // before the final check for null.
        App app;
        EXPECT_EQ(pf::Application::getInstance(), &app);
        // Called by hand because the application is never run here. The attributes are read back
        // through a static getter, with 24 as the depth bits and the 8 after it as the stencil
        // bits.
        app.initGLContextAttrs();
        EXPECT_EQ(pf::Application::getGLContextAttrs().stencilBits, 8);
        EXPECT_EQ(pf::Application::getGLContextAttrs().depthBits, 24);
    }
    EXPECT_EQ(pf::Application::getInstance(), nullptr);
}

}  // namespace
