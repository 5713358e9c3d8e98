/*
 * Runs a mock ad as a timed layer on the current scene. The show call builds it and stores the
 * callbacks, then update counts the time down until the ad closes or, for a reward video, finishes
 * and lingers. Clicks, the back key, the timer and leaving the scene all end in close, whose
 * closed_ flag lets the close be reported once only. Labels may be missing, so the code that uses
 * the countdown and the close button checks them for null.
 */
#include "host/desktop/DesktopAdOverlay.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/actions/RemoveSelf.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/nodes/Label.h"
#include "platform/scene/Scene.h"

namespace {

// Any number other than 0 and 1 gets the reward title, whereas the reward behaviour elsewhere in
// the class tests for exactly 2.
const char* titleOf(int unit) {
    switch (unit) {
        case 0:
            return "LAUNCH AD";
        case 1:
            return "INTERSTITIAL AD";
        default:
            return "REWARD VIDEO";
    }
}

pf::Label* text(pf::Node* parent, const std::string& s, float size, const pf::Vec2& at) {
    pf::Label* label = pf::Label::createWithSystemFont(s, "", size);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

// The callbacks are stored before addChild, because joining the scene can start the overlay's life
// and a close from then on must find them.
DesktopAdOverlay* DesktopAdOverlay::show(int unit, float seconds, bool completes,
                                         std::function<void()> onFinish, std::function<void()> onClose) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return nullptr;
    DesktopAdOverlay* overlay = pf::create<DesktopAdOverlay>(unit, seconds, completes);
    if (!overlay) return nullptr;
    overlay->onFinish_ = std::move(onFinish);
    overlay->onClose_ = std::move(onClose);
    scene->addChild(overlay, kZOrder);
    return overlay;
}

bool DesktopAdOverlay::init(int unit, float seconds, bool completes) {
    if (!initWithColor(pf::Color4B(20, 24, 32, 235))) return false;
    unit_ = unit;
    // Negative durations become 0, so such an ad ends on its first update.
    remaining_ = seconds > 0 ? seconds : 0;
    // An incomplete video of 15 seconds gets 7.5 here and closes once that much time is left. In
    // the other cases the field stays at -1, which update reads as no early close.
    if (unit_ == 2 && !completes) closeEarlyAt_ = remaining_ / 2;
    const pf::Size size = getContentSize();
    text(this, titleOf(unit_), 64, pf::Vec2(size.width / 2, size.height / 2 + 120));
    text(this, "desktop host", 28, pf::Vec2(size.width / 2, size.height / 2 + 50));
    countdown_ = text(this, "", 40, pf::Vec2(size.width / 2, size.height / 2 - 60));
    if (unit_ == 2) closeButton_ = text(this, "CLOSE", 36, pf::Vec2(size.width - 90, size.height - 80));
    // The text depends on unit_, remaining_ and countdown_, so all three are set before this first
    // call.
    updateCountdown();
    scheduleUpdate();
    return true;
}

void DesktopAdOverlay::updateCountdown() {
    if (!countdown_) return;
    // Rounding up keeps the number from reaching 0 early: with 4.2 seconds left the label says 5,
    // and it says 0 only when the time is gone.
    const int left = static_cast<int>(std::ceil(remaining_));
    if (unit_ != 2)
        countdown_->setString("closes in " + std::to_string(left) + " (click to close)");
    else if (finished_)
        countdown_->setString("reward earned - tap to close");
    else
        countdown_->setString("reward in " + std::to_string(left) + " s");
}

void DesktopAdOverlay::update(float dt) {
    if (closed_) return;
    // After the finish the same update serves as the linger timer, counting linger_ down from 2
    // seconds without touching remaining_.
    if (finished_) {
        linger_ -= dt;
        if (linger_ <= 0) close();
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - dt);
    // This test comes before the run-out test so that an incomplete video never earns its reward,
    // even when one long frame jumps past both the halfway point and the end, or when the duration
    // is 0.
    if (closeEarlyAt_ >= 0 && remaining_ <= closeEarlyAt_) {
        close();
        return;
    }
    if (remaining_ <= 0) {
        if (unit_ == 2)
            finish();
        else
            close();
        return;
    }
    updateCountdown();
}

// The flag and the text change before the callback, so code run by it already sees a finished
// video. The overlay stays open afterwards; closing is a separate report.
void DesktopAdOverlay::finish() {
    finished_ = true;
    updateCountdown();
    if (onFinish_) onFinish_();
}

void DesktopAdOverlay::click(const pf::Vec2& worldPoint) {
    if (closed_) return;
    if (unit_ != 2 || finished_) {
        close();
        return;
    }
    if (closeButton_) {
        pf::Rect box = closeButton_->getBoundingBox();
        // A generous target around the word.
        box.origin = box.origin - pf::Vec2(30, 30);
        box.size = pf::Size(box.size.width + 60, box.size.height + 60);
        // The button's box is in the overlay's own coordinates, so the world point is converted to
        // them first. The 30 units added on each side turn a 100 by 40 word into a 160 by 100
        // target with the same centre.
        if (box.containsPoint(convertToNodeSpace(worldPoint))) close();
    }
}

bool DesktopAdOverlay::closeAll() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return true;
    // Held first: a close reports to the game, which may change the scene's children.
    std::vector<pf::RefPtr<DesktopAdOverlay>> open;
    for (pf::Node* child : scene->getChildren())
        if (auto* overlay = dynamic_cast<DesktopAdOverlay*>(child); overlay && !overlay->isClosed())
            open.emplace_back(overlay);
    for (const pf::RefPtr<DesktopAdOverlay>& overlay : open) {
        // Only an unfinished video needs an exact spot. Other overlays close wherever they are
        // clicked, so their own origin will do.
        const pf::Node* button = overlay->finished_ ? nullptr : overlay->closeButton_;
        // The position goes to world space because click converts it back. An overlay closed
        // meanwhile by another one's callback ignores the click.
        overlay->click(overlay->convertToWorldSpace(button ? button->getPosition() : pf::Vec2::ZERO));
    }
    return open.empty();
}

void DesktopAdOverlay::close() {
    if (closed_) return;
    // Set before anything else, so that a callback or onExit that comes back here returns at once.
    closed_ = true;
    unscheduleUpdate();
    setVisible(false);
    // The callback is moved to a local and called last, when the overlay is already hidden and its
    // removal requested; by then the game may change the scene freely.
    std::function<void()> onClose = std::move(onClose_);
    onClose_ = nullptr;
    onFinish_ = nullptr;
    runAction(pf::RemoveSelf::create());
    if (onClose) onClose();
}

void DesktopAdOverlay::onEnter() {
    pf::LayerColor::onEnter();
    auto* touches = pf::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // A closed overlay refuses new touches, since it remains in the scene until the RemoveSelf
    // action has run.
    touches->onTouchBegan = [this](pf::Touch*, pf::Event*) { return !closed_; };
    touches->onTouchEnded = [this](pf::Touch* touch, pf::Event*) { click(touch->getLocation()); };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    // The back key (Escape) closes the ad as the phone's back button would: an unfinished
    // reward video closes early, without its reward. No key reaches the game below.
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](pf::KeyCode, pf::Event* event) {
        if (!closed_) event->stopPropagation();
    };
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* event) {
        if (closed_) return;
        event->stopPropagation();
        if (key == pf::KeyCode::BACK) close();
    };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void DesktopAdOverlay::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::LayerColor::onExit();
    // The scene went away with the ad still up: the game hears a close.
    if (!closed_) close();
}
