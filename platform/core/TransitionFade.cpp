/*
 * Draws a fade through a solid colour on top of the base transition. onEnter() starts the
 * per-frame update, update() adds up time and finishes the transition at its end, and visit()
 * derives both the scene shown and the colour's opacity from that elapsed time.
 */
#include "platform/core/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/Action.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

namespace pf {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return pf::createWith<TransitionFade>(&TransitionFade::initWithDuration, duration, scene, color);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    elapsed_ = 0;
    scheduleUpdate();
    // With no duration the transition ends while still entering, without waiting for a frame.
    if (duration_ <= 0) finish();
}

void TransitionFade::update(float dt) {
    elapsed_ += dt;
    if (elapsed_ + Action::TIME_EPSILON >= duration_) finish();
}

uint8_t TransitionFade::getFadeOpacity() const {
    // Also keeps a zero duration from being divided by below.
    if (duration_ <= 0 || isFinished()) return 0;
    double half = duration_ / 2.0;
    // Rises to 1 at the midpoint and falls back: over 2 s, 0.5 s gives 0.5 and opacity 128, 1 s
    // gives 255, 1.75 s gives 64.
    double f = elapsed_ < half ? elapsed_ / half : 1.0 - (elapsed_ - half) / half;
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0, 1.0) * 255));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The scenes change places at the midpoint, where the colour is opaque and hides the switch.
    Scene* shown = elapsed_ < duration_ / 2.0 ? outScene_.get() : inScene_.get();
    if (shown) shown->visit(renderer, parentTransform);
    uint8_t alpha = getFadeOpacity();
    if (alpha == 0) return;
    Rect r = Director::getInstance()->getVisibleRect();
    Vertex v[4];
    const float xs[4] = {r.getMinX(), r.getMaxX(), r.getMinX(), r.getMaxX()};
    const float ys[4] = {r.getMinY(), r.getMinY(), r.getMaxY(), r.getMaxY()};
    for (int i = 0; i < 4; ++i) v[i] = Vertex{xs[i], ys[i], 0, 0, color_.r, color_.g, color_.b, alpha};
    // Two triangles sharing the diagonal between corners 1 and 2 cover the visible rectangle.
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
}

}  // namespace pf
