// Times building and laying out one screen the size the game's screens reach: 200 sprites
// from sheet frames, 50 system-font labels (some wrapped) and a list of 24 rows (nine-slice
// background, label and icon each), then one frame drawn headless. Prints milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/text/FontEngine.h"
#include "platform/ui/ListView.h"

using namespace pf;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Registers the names f0.png to f63.png that buildScreen looks up, so main calls it before the
// first build.
void makeFrames() {
    // One 512 × 512 sheet cut into 64 frames of 64 × 64, every other one stored turned.
    Texture2D* sheet = Texture2D::createBlank(512, 512, Color4B(200, 120, 40, 255));
    for (int i = 0; i < 64; ++i) {
        // Integer division gives the row and the remainder the column: i = 13 lands in column 5,
        // row 1, at (320, 64).
        Rect r(float(i % 8) * 64, float(i / 8) * 64, 64, 64);
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(sheet, r, i % 2 == 1, Vec2(0, 0), Size(64, 64)),
            "f" + std::to_string(i) + ".png");
    }
}

// The scene comes back unretained: a caller that clears the autorelease pool while still using it
// must retain it first, as main does for the first build.
Scene* buildScreen() {
    Scene* scene = Scene::create();
    for (int i = 0; i < 200; ++i) {
        // 200 sprites share 64 frames, so the index wraps: sprite 64 shows f0.png again.
        Sprite* s = Sprite::createWithSpriteFrameName("f" + std::to_string(i % 64) + ".png");
        s->setPosition(float(i % 20) * 37, float(i / 20) * 130);
        s->setFlippedX(i % 3 == 0);
        scene->addChild(s, i % 4);
    }
    for (int i = 0; i < 50; ++i) {
        std::string text =
            i % 5 == 0 ? "Move the block in the arrow direction" : "LEVEL " + std::to_string(i + 1);
        // Replaces the text chosen above when both tests hold, at i = 0 and i = 35. With the box
        // rule below, 16 of the 50 labels get a box 300 wide.
        if (i % 7 == 0) text = "您还有" + std::to_string(i) + "个Lumo币，分享送8Lumo币（今日还有3次机会）";
        Size box = i % 5 == 0 || i % 7 == 0 ? Size(300, 0) : Size::ZERO;
        Label* l = Label::createWithSystemFont(text, "", 24 + float(i % 4) * 8, box, TextHAlignment::CENTER);
        l->setPosition(375, float(i) * 25);
        scene->addChild(l, 5);
    }
    ListView* list = ListView::create();
    list->setContentSize(Size(750, 1000));
    list->setItemsMargin(16);
    list->setBounceEnabled(true);
    for (int i = 0; i < 24; ++i) {
        Widget* row = Widget::create();
        row->setContentSize(Size(750, 150));
        // The centre rectangle leaves 20 units on every side of the 64 x 64 frame (20 + 24 + 20).
        // f3 has an odd index, so the nine-slice is cut from a frame stored turned.
        Scale9Sprite* bg = Scale9Sprite::createWithSpriteFrameName("f3.png", Rect(20, 20, 24, 24));
        bg->setPreferredSize(Size(706, 140));
        bg->setPosition(375, 75);
        row->addChild(bg);
        Label* name = Label::createWithSystemFont("Fish " + std::to_string(i + 1), "", 33);
        name->setPosition(300, 75);
        row->addChild(name);
        Sprite* icon = Sprite::createWithSpriteFrameName("f" + std::to_string(i) + ".png");
        icon->setPosition(100, 75);
        row->addChild(icon);
        list->pushBackCustomItem(row);
    }
    scene->addChild(list, 10);
    // Laying out here counts the list's layout in the build time that main takes around this
    // function. The 24 rows and 23 gaps need 24 * 150 + 23 * 16 = 3968 units, far more than the
    // 1000 in view.
    list->forceDoLayout();
    return scene;
}

}  // namespace

int main() {
    HeadlessBackend backend(Size(750, 1334));
    installBackend(backend);
    Director::getInstance()->setDesignResolutionSize(750, 1334, ResolutionPolicy::Cover);
    if (!FontEngine::getInstance()->isAvailable()) std::printf("warning: no system font; labels are empty\n");
    makeFrames();

    // The first build opens fonts; report it apart from the steady state.
    auto t0 = Clock::now();
    Scene* first = buildScreen();
    double firstMs = ms(Clock::now() - t0);
    // Holds the scene while the pool drops its references; the release after it then lets the
    // scene go before the measured runs start.
    first->retain();
    AutoreleasePool::getInstance().clear();
    first->release();

    const int kRuns = 20;
    std::vector<double> build, frame;
    for (int run = 0; run < kRuns; ++run) {
        auto a = Clock::now();
        Scene* scene = buildScreen();
        auto b = Clock::now();
        Director::getInstance()->replaceScene(scene);
        backend.step(1.0f / 60);  // the scene enters and is drawn once
        auto c = Clock::now();
        build.push_back(ms(b - a));
        frame.push_back(ms(c - b));
    }
    // The two lists are sorted separately, so after this the same index no longer means the same
    // run. With 20 runs, index 10 is the upper of the two middle values.
    std::sort(build.begin(), build.end());
    std::sort(frame.begin(), frame.end());
    std::printf("screen of 200 sprites, 50 labels, a 24-row list (headless)\n");
    std::printf("first build (fonts opening): %.2f ms\n", firstMs);
    std::printf("build + layout: median %.2f ms, min %.2f ms, max %.2f ms over %d runs\n", build[kRuns / 2],
                build.front(), build.back(), kRuns);
    std::printf("first frame (enter + draw): median %.2f ms\n", frame[kRuns / 2]);
    std::printf("submissions in the last frame: %lu\n", backend.renderer().lastFrame().triangleSubmissions);
    // The reset comes while the backend is still installed, and the backend object itself lives
    // until main returns.
    Director::getInstance()->reset();
    uninstallBackend();
    return 0;
}
