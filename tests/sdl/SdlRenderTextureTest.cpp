// A picture drawn into a render texture by the GL renderer of a real (offscreen) window and
// saved as a JPEG in the background, as a share picture is: decoded again, its rows hold the
// scene and the band at the bottom in their colours, and the completion came on the game thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Director.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"

using namespace pf;

namespace {

TEST(SdlRenderTextureTest, SavedPictureHoldsTheSceneAndTheBandAtTheirRows) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    SdlBackend backend;
    SdlBackend::Config config;
    config.width = 150;
    config.height = 200;
    config.hidden = true;
    config.vsync = false;
    config.audio = false;
    if (!backend.open(config)) GTEST_SKIP() << "no GL context on this machine";
    installBackend(backend);
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(300, 400, ResolutionPolicy::Cover);
    d->runWithScene(Scene::create());
    d->mainLoop(1.0f / 60);

    char dir[] = "/tmp/lumo-sdl-rt-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    {
        // The "play layer": green water with a red block whose top half is a texture's top rows.
        LayerColor* layer = LayerColor::create(Color4B(0, 160, 0, 255), 300, 400);
        std::vector<uint8_t> rgba(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) {
            const bool top = i < 8;  // rows 0 and 1, the picture's top: red; below: yellow
            rgba[i * 4] = 255;
            rgba[i * 4 + 1] = top ? 0 : 255;
            rgba[i * 4 + 2] = 0;
            rgba[i * 4 + 3] = 255;
        }
        Image picture;
        ASSERT_TRUE(picture.initWithRGBA(4, 4, rgba, true));
        Sprite* block = Sprite::createWithTexture(Texture2D::createWithImage(picture));
        ASSERT_NE(block, nullptr);
        block->setScale(25);  // 100 x 100 centred at (150, 250)
        block->setPosition(150, 250);
        layer->addChild(block);
        // The band: 60 high with a 4-unit line at 56.
        LayerColor* band = LayerColor::create(Color4B(0x73, 0xDA, 0xCA, 255), 300, 60);
        LayerColor* line = LayerColor::create(Color4B(0x8E, 0xE5, 0xD7, 255), 300, 4);
        line->setPosition(0, 56);
        band->addChild(line);

        RenderTexture* rt = RenderTexture::create(300, 400);
        ASSERT_NE(rt, nullptr);
        rt->begin();
        rt->render(layer);
        rt->render(band);
        rt->end();
        const std::thread::id game = std::this_thread::get_id();
        std::string saved;
        bool called = false, onGameThread = false;
        ASSERT_TRUE(
            rt->saveToFile(std::string(dir) + "/shot.jpg", true, [&](RenderTexture*, const std::string& p) {
                called = true;
                onGameThread = std::this_thread::get_id() == game;
                saved = p;
            }));
        for (int i = 0; i < 500 && !called; ++i) {
            d->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(called);
        EXPECT_TRUE(onGameThread);
        ASSERT_EQ(saved, std::string(dir) + "/shot.jpg");

        Image shot;
        ASSERT_TRUE(shot.initWithFile(saved));
        ASSERT_EQ(shot.width(), 300);
        ASSERT_EQ(shot.height(), 400);
        auto at = [&](int x, int y) {  // y up, design units = pixels
            const uint8_t* p = shot.data() + (static_cast<size_t>(399 - y) * 300 + x) * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        auto expect = [&](int x, int y, int r, int g, int b) {
            const auto c = at(x, y);
            EXPECT_TRUE(std::abs(c[0] - r) <= 10 && std::abs(c[1] - g) <= 10 && std::abs(c[2] - b) <= 10)
                << "at " << x << "," << y << ": " << c[0] << "," << c[1] << "," << c[2];
        };
        expect(150, 20, 0x73, 0xDA, 0xCA);  // the band
        expect(150, 57, 0x8E, 0xE5, 0xD7);  // its line
        expect(20, 120, 0, 160, 0);         // water above the band
        expect(150, 280, 255, 0, 0);        // the block's top rows at the top
        expect(150, 220, 255, 255, 0);      // and its bottom rows below
        expect(20, 380, 0, 160, 0);
    }
    std::system((std::string("rm -rf '") + dir + "'").c_str());
    d->reset();
    uninstallBackend();
    backend.close();
}

}  // namespace
