// Figures of the water surface in a frame like the play screen's, with 10 live ripples:
//   - the water alone: RippleSprite::update (copy of the rest coordinates + one pass over the
//     1,056 vertices per ripple), microseconds per frame;
//   - its draw submission (16 strips, world transform of every vertex), microseconds;
//   - one whole frame of the headless Director (input, timers and updates, actions, draw of
//     the scene through the headless renderer) of a play-screen-like scene: the water, a
//     board of 14 wooden blocks with shadows, the frame lines, a title, a button bar of four
//     buttons and the coin display, with the blocks' shadows bobbing.
// Ripples that die are replaced at once, so every measured frame has 10 live ones.
//
// usage: ripple_bench [--frames N] [--background FILE]
// The background defaults to the default skin's picture of the build's asset folder, and to a
// blank 750 x 1334 picture when that is missing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/actions/Actions.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/core/View.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/RippleSprite.h"

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Figures {
    double median = 0, mean = 0, p95 = 0;
};

Figures summarise(std::vector<double> v) {
    Figures f;
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    f.median = v[v.size() / 2];
    f.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    double sum = 0;
    for (double x : v) sum += x;
    f.mean = sum / double(v.size());
    return f;
}

// Keeps the surface at 10 live ripples, placed where a finger would be on the board.
void topUp(RippleSprite* water) {
    const pf::Size size = water->getContentSize();
    while (water->getRippleList().size() < size_t(RippleSprite::kMaxRipples)) {
        const float x = float(pf::randomReal(0.1, 0.9)) * size.width;
        const float y = float(pf::randomReal(0.25, 0.75)) * size.height;
        water->addRipple(pf::Vec2(x, y), DampedWave, pf::randomInt(0, 1) ? 2.0f : 1.0f);
    }
}

// A renderer that accepts and drops everything (the cost of submission only).
class NullRenderer : public pf::Renderer {
public:
    size_t vertices = 0;
    void beginFrame(const pf::Color4F&, const pf::Rect&) override {}
    void endFrame() override {}
    void drawTriangles(const pf::Texture2D*, const pf::Vertex*, size_t, const uint16_t*, size_t,
                       pf::BlendMode) override {}
    void drawTexturedStrip(const pf::Texture2D*, const float*, size_t n, float) override { vertices += n; }
    void beginClip(float) override {}
    void beginClipContent(bool) override {}
    void endClip() override {}
    void beginRenderTarget(pf::Texture2D*, const pf::Color4F&) override {}
    void endRenderTarget() override {}
    bool readRenderTarget(pf::Texture2D*, pf::Image&) override { return false; }
    void releaseTexture(pf::Texture2D*) override {}
};

pf::Sprite* blankSprite(int w, int h, const pf::Color4B& c) {
    return pf::Sprite::createWithTexture(pf::Texture2D::createBlank(w, h, c));
}

// The play screen's layout at 750 x 1334: the water under a board of 14 blocks.
pf::Scene* buildScene(pf::Texture2D* background, RippleSprite*& water) {
    pf::Scene* scene = pf::Scene::create();
    pf::Layer* layer = pf::Layer::create();
    scene->addChild(layer);
    const float W = 750, H = 1334;

    water = RippleSprite::create(background);
    water->setPosition((W - water->getContentSize().width) / 2, (H - water->getContentSize().height) / 2);
    layer->addChild(water, 0);

    pf::Node* board = pf::Node::create();
    layer->addChild(board, 10);
    const pf::Vec2 origin(39, 331);
    struct B {
        int x, y, w, h;
    };
    const B blocks[] = {{0, 3, 2, 1}, {2, 0, 1, 3}, {3, 0, 1, 2}, {4, 4, 2, 1}, {0, 0, 2, 1},
                        {5, 0, 1, 3}, {0, 1, 1, 2}, {1, 4, 1, 2}, {2, 5, 3, 1}, {3, 2, 1, 2},
                        {4, 2, 1, 2}, {0, 5, 1, 1}, {1, 1, 1, 2}, {2, 3, 1, 2}};
    for (const B& b : blocks) {
        pf::Sprite* block = blankSprite(b.w * 112, b.h * 112, pf::Color4B(180, 130, 80, 255));
        pf::Sprite* shadow = blankSprite(b.w * 112, b.h * 112, pf::Color4B(0, 0, 0, 90));
        const pf::Vec2 at(origin.x + (b.x + b.w / 2.0f) * 112, origin.y + (b.y + b.h / 2.0f) * 112);
        block->setPosition(at);
        shadow->setPosition(at + pf::Vec2(6, -8));
        board->addChild(shadow, 1);
        board->addChild(block, 10);
        shadow->runAction(pf::RepeatForever::create(pf::Sequence::create(
            pf::MoveBy::create(1.5f, pf::Vec2(0, -4)), pf::MoveBy::create(1.5f, pf::Vec2(0, 4)))));
    }

    pf::DrawNode* frame = pf::DrawNode::create(2);
    const pf::Color4F white(1, 1, 1, 1), faint(1, 1, 1, 0.3f);
    const float ox = origin.x, oy = origin.y;
    frame->drawSegment(pf::Vec2(ox - 0.5f, oy - 4), pf::Vec2(ox + 672.5f, oy - 4), 2, white);
    frame->drawSegment(pf::Vec2(ox - 4, oy - 4), pf::Vec2(ox - 4, oy + 676), 2, white);
    frame->drawSegment(pf::Vec2(ox - 1, oy + 676), pf::Vec2(ox + 673, oy + 676), 2, white);
    frame->drawSegment(pf::Vec2(ox + 676, oy - 4), pf::Vec2(ox + 676, oy + 336), 2, white);
    frame->drawSegment(pf::Vec2(ox + 676, oy + 676), pf::Vec2(ox + 676, oy + 448), 2, white);
    frame->drawSegment(pf::Vec2(ox - 21, oy - 24), pf::Vec2(ox + 693, oy - 24), 2, faint);
    frame->drawSegment(pf::Vec2(ox - 24, oy - 24), pf::Vec2(ox - 24, oy + 696), 2, faint);
    frame->drawSegment(pf::Vec2(ox - 21, oy + 696), pf::Vec2(ox + 693, oy + 696), 2, faint);
    layer->addChild(frame, 9);

    pf::Node* title = pf::Node::create();
    title->setCascadeOpacityEnabled(true);
    pf::Sprite* stage = blankSprite(160, 40, pf::Color4B(255, 255, 255, 255));
    stage->setPosition(18 + 80, H - 32 - 20);
    title->addChild(stage);
    if (pf::Label* number = pf::Label::createWithSystemFont("17", "", 28)) {
        number->setPosition(200, H - 50);
        title->addChild(number);
    }
    title->addChild(pf::LayerColor::create(pf::Color4B(255, 255, 255, 255), 220, 2));
    layer->addChild(title, 11);

    std::vector<pf::MenuItem*> items;
    const float xs[] = {86, 86 + 166, 86 + 332, W - 86};
    for (float x : xs) {
        auto* item = pf::MenuItemSprite::create(blankSprite(104, 104, pf::Color4B(255, 255, 255, 230)),
                                                blankSprite(104, 104, pf::Color4B(200, 200, 200, 230)),
                                                [](pf::Ref*) {});
        item->setPosition(x - W / 2, 132 - H / 2);
        items.push_back(item);
    }
    pf::Menu* menu = pf::Menu::createWithArray(items);
    menu->setCascadeOpacityEnabled(true);
    scene->addChild(menu, 11);

    pf::Sprite* coins = blankSprite(160, 56, pf::Color4B(0, 0, 0, 120));
    coins->setPosition(18 + 80, H - 192);
    if (pf::Label* n = pf::Label::createWithSystemFont("120", "", 32)) {
        n->setPosition(100, 28);
        coins->addChild(n);
    }
    layer->addChild(coins, 11);
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 2000;
    std::string backgroundFile;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--background") && i + 1 < argc)
            backgroundFile = argv[++i];
    }
    pf::setLogToStderr(false);

    pf::HeadlessBackend backend(pf::Size(1080, 1920));
    pf::installBackend(backend);
    pf::randomSeed(1);
    pf::FileUtils::getInstance()->addSearchPath(LUMO_ASSET_DIR);
    pf::Director* director = pf::Director::getInstance();
    director->setDesignResolutionSize(750, 1334, pf::ResolutionPolicy::Cover);

    if (backgroundFile.empty()) backgroundFile = "res/bg_default.png";
    pf::Texture2D* background = pf::TextureCache::getInstance()->addImage(backgroundFile);
    std::string pictureNote = backgroundFile;
    if (!background) {
        background = pf::Texture2D::createBlank(750, 1334, pf::Color4B(40, 150, 160, 255));
        pictureNote = "blank 750 x 1334 (" + backgroundFile + " not found)";
    }
    background->retain();

    RippleSprite* water = nullptr;
    director->runWithScene(buildScene(background, water));
    water->retain();
    const float dt = 1.0f / 60;
    for (int i = 0; i < 120; ++i) {  // warm up: fonts, pools, ripples of every age
        topUp(water);
        director->mainLoop(dt);
    }

    // 1. The water alone: update of the grid with 10 live ripples. The surface is off the
    // frame loop here (paused), so only these calls advance it.
    water->pause();
    std::vector<double> updateUs, drawUs, frameUs;
    updateUs.reserve(size_t(frames));
    NullRenderer null;
    const pf::AffineTransform world = water->getNodeToWorldTransform();
    for (int i = 0; i < frames; ++i) {
        topUp(water);
        const auto t0 = Clock::now();
        water->update(dt);
        const auto t1 = Clock::now();
        water->draw(null, world);
        const auto t2 = Clock::now();
        updateUs.push_back(micros(t0, t1));
        drawUs.push_back(micros(t1, t2));
    }
    water->resume();

    // 2. Whole frames of the play-screen-like scene with the water in the frame loop.
    unsigned long strips = 0, submissions = 0;
    for (int i = 0; i < frames; ++i) {
        topUp(water);
        const auto t0 = Clock::now();
        director->mainLoop(dt);
        const auto t1 = Clock::now();
        frameUs.push_back(micros(t0, t1));
        strips += backend.renderer().lastFrame().stripSubmissions;
        submissions += backend.renderer().lastFrame().triangleSubmissions;
    }

    const Figures u = summarise(updateUs), d = summarise(drawUs), f = summarise(frameUs);
    std::printf(
        "ripple_bench: %d frames, picture %s (%d x %d), 10 live ripples, grid %d x %d (%d vertices)\n",
        frames, pictureNote.c_str(), background->getPixelsWide(), background->getPixelsHigh(),
        water->getQuadCountX(), water->getQuadCountY(), water->getBuffSize());
    std::printf("  water update                  median %8.1f us   mean %8.1f us   p95 %8.1f us\n", u.median,
                u.mean, u.p95);
    std::printf("  water draw submission         median %8.1f us   mean %8.1f us   p95 %8.1f us\n", d.median,
                d.mean, d.p95);
    std::printf("  whole frame (update + draw)   median %8.1f us   mean %8.1f us   p95 %8.1f us\n", f.median,
                f.mean, f.p95);
    std::printf("  per frame: %.1f strips, %.1f triangle submissions (headless renderer)\n",
                double(strips) / frames, double(submissions) / frames);

    water->release();
    background->release();
    director->reset();
    pf::uninstallBackend();
    return 0;
}
