// One frame of a scene with 1,000 nodes running actions: the Director's whole frame
// (timers, actions, headless draw, pool) and the action step alone. The Time column is the
// cost of one frame in microseconds.
#include <benchmark/benchmark.h>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

constexpr int kNodes = 1000;

// 1,000 small coloured quads: each moves back and forth forever while pulsing its scale, and
// every tenth also fades and has a per-frame update.
pf::Scene* buildScene() {
    auto* scene = pf::Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        auto* n = pf::LayerColor::create(pf::Color4B(200, 100, 50, 255), 20, 20);
        n->setPosition(static_cast<float>(i % 30) * 25, static_cast<float>(i / 30) * 25);
        scene->addChild(n, i % 7);
        auto* move = pf::MoveBy::create(0.5f + (i % 5) * 0.1f, pf::Vec2(40, 10));
        n->runAction(pf::RepeatForever::create(pf::Sequence::create(move, move->reverse())));
        n->runAction(pf::RepeatForever::create(pf::Sequence::create(
            pf::EaseSineOut::create(pf::ScaleTo::create(0.3f, 1.2f)), pf::ScaleTo::create(0.3f, 1.0f))));
        if (i % 10 == 0) {
            n->runAction(pf::RepeatForever::create(
                pf::Sequence::create(pf::FadeTo::create(0.4f, 80), pf::FadeIn::create(0.4f))));
            n->schedule([](float) {}, "tick");
        }
    }
    return scene;
}

void runFrames(benchmark::State& state, bool actionsOnly) {
    pftest::HarnessOptions o;
    o.frameSize = pf::Size(750, 1334);
    o.designSize = pf::Size(750, 1334);
    pftest::TestHarness h(o);
    h.runScene(buildScene());
    h.step(10);
    pf::Director* d = pf::Director::getInstance();
    for (auto _ : state) {
        if (actionsOnly)
            d->getActionManager()->update(pftest::TestHarness::kFrameDt);
        else
            d->mainLoop(pftest::TestHarness::kFrameDt);
    }
    state.SetLabel(std::to_string(kNodes) + " nodes, " +
                   std::to_string(d->getActionManager()->getNumberOfRunningActions()) + " actions");
}

void BM_FullFrame(benchmark::State& state) {
    runFrames(state, false);
}
void BM_ActionsOnly(benchmark::State& state) {
    runFrames(state, true);
}

BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
