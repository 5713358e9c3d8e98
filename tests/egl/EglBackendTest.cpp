// The EGL backend as the Java host's activity uses it, on a pbuffer of Mesa's surfaceless
// platform: the context it makes and takes, the shared GL renderer drawing there (read back
// before the swap), the surface sizes the host reports, and touches in surface pixels (y down)
// reaching the scene in design units (y up).
#include "platform/backend/egl/EglBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/base/Ref.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/resources/Image.h"
#include "platform/scene/Scene.h"

using namespace pf;

namespace {

class EglBackendTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); }
    void TearDown() override {
        Director::getInstance()->reset();
        uninstallBackend();
    }

    // A solid quad over the design rectangle (x0, y0)–(x1, y1).
    static void quad(Renderer& r, float x0, float y0, float x1, float y1, const Color4B& c) {
        Vertex v[4] = {{x0, y0, 0, 0, c.r, c.g, c.b, c.a},
                       {x1, y0, 0, 0, c.r, c.g, c.b, c.a},
                       {x1, y1, 0, 0, c.r, c.g, c.b, c.a},
                       {x0, y1, 0, 0, c.r, c.g, c.b, c.a}};
        const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
        r.drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
    }
};

TEST_F(EglBackendTest, APbufferDrawsWithTheSharedRendererTopRowFirst) {
    EglBackend backend;
    ASSERT_TRUE(backend.createPbufferSurface(64, 32, GLContextAttrs()));
    ASSERT_TRUE(backend.attachCurrentContext());
    EXPECT_EQ(backend.view().getFrameSize().width, 64);
    EXPECT_EQ(backend.view().getFrameSize().height, 32);

    // Red in the upper half of the design space, on blue.
    GlRenderer& r = backend.renderer();
    r.beginFrame(Color4F(0, 0, 1, 1), Rect(0, 0, 64, 32));
    quad(r, 0, 16, 64, 32, Color4B(255, 0, 0, 255));
    r.endFrame();
    Image shot;
    ASSERT_TRUE(r.readFramebuffer(shot));
    ASSERT_EQ(shot.width(), 64);
    ASSERT_EQ(shot.height(), 32);
    const uint8_t* top = shot.data() + (2 * 64 + 10) * 4;
    const uint8_t* bottom = shot.data() + (29 * 64 + 10) * 4;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
}

TEST_F(EglBackendTest, TakingTheSameContextAgainKeepsTheRendererAndASurfaceMayChangeSize) {
    EglBackend backend;
    ASSERT_TRUE(backend.createPbufferSurface(40, 40, GLContextAttrs()));
    ASSERT_TRUE(backend.attachCurrentContext());
    // GLSurfaceView calls onSurfaceCreated again after a pause that kept its context.
    EXPECT_TRUE(backend.attachCurrentContext());
    EXPECT_TRUE(backend.isAttached());
    backend.setSurfaceSize(30, 50);
    EXPECT_EQ(backend.view().getFrameSize().width, 30);
    EXPECT_EQ(backend.view().getFrameSize().height, 50);
    backend.setSurfaceSize(0, 50);  // nothing to draw on: ignored
    EXPECT_EQ(backend.view().getFrameSize().width, 30);
}

TEST_F(EglBackendTest, RefusesWhatItCannotDrawOn) {
    EglBackend backend;
    EXPECT_FALSE(backend.createPbufferSurface(0, 100, GLContextAttrs()));
    EXPECT_FALSE(backend.createPbufferSurface(100, -1, GLContextAttrs()));
    // No context is current on this thread: there is nothing to take.
    EXPECT_FALSE(backend.attachCurrentContext());
    EXPECT_FALSE(backend.isAttached());
}

TEST_F(EglBackendTest, TouchesInSurfacePixelsReachTheSceneInDesignUnitsAtTheNextFrame) {
    EglBackend backend;
    ASSERT_TRUE(backend.createPbufferSurface(200, 400, GLContextAttrs()));
    ASSERT_TRUE(backend.attachCurrentContext());
    installBackend(backend);
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(100, 200, ResolutionPolicy::Cover);  // 2 pixels per unit
    Scene* scene = Scene::create();
    std::vector<Vec2> began;
    int backKeys = 0;
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode key, Event*) { backKeys += key == KeyCode::BACK; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);

    backend.view().queueTouch(EglView::TouchKind::Began, 3, 20, 40);  // 10 units in, 20 below the top
    backend.view().queueBackKey();
    EXPECT_TRUE(began.empty()) << "input waits for the next frame";
    director->mainLoop(1.0f / 60);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 10, 1e-3);
    EXPECT_NEAR(began[0].y, 180, 1e-3);
    EXPECT_EQ(backKeys, 1);
    EXPECT_EQ(backend.view().getQueuedInputCount(), 0u);
    EXPECT_EQ(backend.view().getPresentedFrames(), 2u);
}

}  // namespace
