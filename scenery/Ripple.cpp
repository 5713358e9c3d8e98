/*
 * Runs a countdown in the per-frame update and, when it expires, restarts a fixed set of ring
 * sprites with staggered actions. The same sprites serve every burst, so each one first resets
 * them and picks a new centre. That choice depends on a query function shared by all ripples.
 */
#include "scenery/Ripple.h"

#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/actions/DelayTime.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Show.h"
#include "platform/actions/Spawn.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"

namespace {

constexpr float kMargin = 150;      // the rings start at least this far inside the screen
constexpr float kGameOverDx = 258;  // beside the level-complete panel

float nextWait() {
    return static_cast<float>(pf::randomReal(Ripple::kMinWait, Ripple::kMaxWait));
}

// The local static is built on first use, and returning a reference lets the setter replace it in
// place.
std::function<bool()>& panelQuery() {
    static std::function<bool()> query;
    return query;
}

// A level-complete panel covers the middle of the screen.
bool levelCompleteShowing() {
    // Calling an empty std::function throws, so it is tested first.
    return panelQuery() && panelQuery()();
}

}  // namespace

void Ripple::setPanelQuery(std::function<bool()> query) {
    panelQuery() = std::move(query);
}

Ripple* Ripple::create() {
    return pf::create<Ripple>();
}

bool Ripple::init() {
    if (!Node::init()) return false;
    for (int i = 0; i < kRings; ++i) {
        rings_[i] = pf::Sprite::createWithSpriteFrameName("r.png");
        if (rings_[i] == nullptr) {
            pf::log("Ripple: no frame \"r.png\"");
            return false;
        }
    }
    // Rings are added only once all exist, since prepare uses them without a null check.
    for (pf::Sprite* ring : rings_) addChild(ring);
    prepare();
    secondsLeft_ = nextWait();
    scheduleUpdate();
    return true;
}

pf::Sprite* Ripple::getRing(int i) const {
    return i >= 0 && i < kRings ? rings_[i] : nullptr;
}

pf::Vec2 Ripple::chooseCentre() const {
    const pf::Vec2 c = getCenter();
    if (levelCompleteShowing()) return pf::Vec2(c.x + kGameOverDx, c.y);
    const pf::Vec2 o = pf::Director::getInstance()->getVisibleOrigin();
    // A visible width of 640 gives x from 150 to 490; the range needs more than 300 units each
    // way.
    const float x = static_cast<float>(pf::randomReal(kMargin, getVisibleWidth() - kMargin));
    const float y = static_cast<float>(pf::randomReal(kMargin, getVisibleHeight() - kMargin));
    return pf::Vec2(o.x + x, o.y + y);
}

void Ripple::prepare() {
    const pf::Vec2 centre = chooseCentre();
    for (pf::Sprite* ring : rings_) {
        // Actions left from an earlier burst would otherwise go on changing the ring after this
        // reset.
        ring->stopAllActions();
        ring->setVisible(false);
        ring->setScale(kStartScale);
        ring->setOpacity(255);
        ring->setPosition(centre);
    }
}

void Ripple::burst() {
    prepare();
    for (int i = 0; i < kRings; ++i) {
        // The rings appear at 0, 0.6 and 1.2 s and the last finishes at 4.2 s, well before the
        // shortest wait of 8 s ends.
        rings_[i]->runAction(pf::Sequence::create(
            pf::DelayTime::create(kRingDelay * static_cast<float>(i)), pf::Show::create(),
            pf::Spawn::create(pf::ScaleTo::create(kGrowSeconds, kEndScale),
                              pf::FadeOut::create(kGrowSeconds))));
    }
    Sounds::playEffect(Sounds::kEffectStart);
}

void Ripple::update(float dt) {
    secondsLeft_ -= dt;
    if (secondsLeft_ <= 0) {
        burst();
        // Time overshot is dropped, so one long frame causes a single burst.
        secondsLeft_ = nextWait();
    }
}
