/*
 * Moves a focus ring over the controls below a root node by keyboard and presses the one in focus.
 * The navigator is itself a child of that root; entering the stage registers its key listener and
 * its per-frame update. A key goes through handleKey, which changes focused_ and redraws the ring,
 * and update redraws it when the control moves or disappears. The list of controls is not stored:
 * getControls walks the tree on every call, and focused_ counts only while getFocused still finds
 * it in that list.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <json/json.h>

#include "platform/core/Director.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/nodes/DrawNode.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Widget.h"

namespace pf {

const char* const FocusNavigator::kName = "focusNavigator";

namespace {

// Above everything its root holds.
constexpr int kZOrder = 100000;
// How far the ring stands off the control, and its two outlines.
constexpr float kRingGap = 6;
const Color4F kRingOuter(0.f, 0.f, 0.f, 0.6f);
const Color4F kRingInner(1.f, 0.9f, 0.3f, 1.f);
// Two controls whose tops differ by less than this are on one row of the reading order.
constexpr float kRowTolerance = 8;

// A menu item needs both itself and its menu enabled; under a parent that is not a Menu, its own
// flag decides.
bool isControl(const Node* node) {
    if (auto* item = dynamic_cast<const MenuItem*>(node)) {
        auto* menu = dynamic_cast<const Menu*>(item->getParent());
        return item->isEnabled() && (!menu || menu->isEnabled());
    }
    if (auto* widget = dynamic_cast<const Widget*>(node)) {
        // Layouts and scroll views hold controls; they are not pressed themselves.
        if (dynamic_cast<const Layout*>(node)) return false;
        return widget->isEnabled() && widget->isTouchEnabled();
    }
    return false;
}

// Converts two opposite corners and sorts them, so a negative scale still gives a positive size:
// corners at x 80 and 20 become x 20, width 60.
Rect worldRect(const Node* node) {
    const Size& size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Controls off the screen (slid away, not yet slid in) cannot be seen picked.
void collect(Node* node, const Node* skip, const Rect& screen, std::vector<Node*>& out) {
    for (Node* child : node->getChildren()) {
        // A hidden node takes its whole subtree out, and skip keeps the navigator's own ring out
        // of the search.
        if (child == skip || !child->isVisible()) continue;
        if (isControl(child)) {
            const Rect r = worldRect(child);
            // The centre decides: a control partly off the screen still counts while its middle is
            // visible.
            if (screen.containsPoint(Vec2(r.getMidX(), r.getMidY()))) out.push_back(child);
            continue;  // a control's children are parts of it
        }
        collect(child, skip, screen, out);
    }
}

// Reading order: higher rows first, then from the left.
bool readsBefore(const Node* a, const Node* b) {
    const Rect ra = worldRect(a);
    const Rect rb = worldRect(b);
    if (std::fabs(ra.getMaxY() - rb.getMaxY()) >= kRowTolerance) return ra.getMaxY() > rb.getMaxY();
    return ra.getMinX() < rb.getMinX();
}

// The keys a screen behind a modal navigator could act on: arrows, Tab, Enter, Space,
// letters and digits. Modifiers, function and paging keys and the back key pass.
bool isPlayKey(KeyCode key) {
    switch (key) {
        case KeyCode::LEFT_ARROW:
        case KeyCode::RIGHT_ARROW:
        case KeyCode::UP_ARROW:
        case KeyCode::DOWN_ARROW:
        case KeyCode::TAB:
        case KeyCode::ENTER:
        case KeyCode::SPACE:
            return true;
        default:
            break;
    }
    // Relies on KeyCode listing letters and digits in one run from A to DIGIT_9; a code inserted
    // between them would be held back too.
    const int k = static_cast<int>(key);
    return k >= static_cast<int>(KeyCode::A) && k <= static_cast<int>(KeyCode::DIGIT_9);
}

}  // namespace

// Repeated calls give the same navigator. The search also covers the ancestors of root, so one
// attached higher up is returned, and then modal has no effect.
FocusNavigator* FocusNavigator::attach(Node* root, bool modal) {
    if (!root) return nullptr;
    if (FocusNavigator* existing = find(root)) return existing;
    FocusNavigator* navigator = pf::create<FocusNavigator>(modal);
    if (!navigator) return nullptr;
    navigator->setName(kName);
    root->addChild(navigator, kZOrder);
    return navigator;
}

// Climbs from the node to the top, looking among the direct children at each level, so the nearest
// navigator wins.
FocusNavigator* FocusNavigator::find(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        for (Node* child : n->getChildren())
            if (auto* navigator = dynamic_cast<FocusNavigator*>(child)) return navigator;
    return nullptr;
}

bool FocusNavigator::init(bool modal) {
    if (!Node::init()) return false;
    modal_ = modal;
    ring_ = DrawNode::create(2);
    ring_->setVisible(false);
    addChild(ring_);
    return true;
}

void FocusNavigator::onEnter() {
    Node::onEnter();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode key, Event* event) {
        // The call to handleKey must come first. A press may free this navigator, and a true
        // result then skips the read of modal_. In modal mode, play keys that did nothing here are
        // stopped as well.
        if (handleKey(key) || (modal_ && isPlayKey(key))) event->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        // Releases are stopped by the same rule, so that the screen behind does not get the
        // release of a key whose press it never saw.
        if (isUsedKey(key) || (modal_ && isPlayKey(key))) event->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    scheduleUpdate();
}

void FocusNavigator::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    unscheduleUpdate();
    Node::onExit();
}

// Empty while the root is off the stage or hidden. The order is the one Tab follows, and its first
// entry is the default focus.
std::vector<Node*> FocusNavigator::getControls() const {
    std::vector<Node*> controls;
    Node* root = getParent();
    if (!root || !root->isVisibleOnStage()) return controls;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    collect(root, this, Rect(origin.x, origin.y, visible.width, visible.height), controls);
    std::stable_sort(controls.begin(), controls.end(), readsBefore);
    return controls;
}

// Answers null when the control has been removed, hidden or disabled, but leaves focused_ alone:
// if the control comes back before ensureFocus picks another, it has the focus again.
Node* FocusNavigator::getFocused() const {
    if (!focused_) return nullptr;
    const std::vector<Node*> controls = getControls();
    return std::find(controls.begin(), controls.end(), focused_.get()) != controls.end() ? focused_.get()
                                                                                         : nullptr;
}

// Keeps a focus that is still valid, else takes the first control in reading order, or null when
// there are none.
Node* FocusNavigator::ensureFocus() {
    if (Node* focused = getFocused()) return focused;
    const std::vector<Node*> controls = getControls();
    focused_ = controls.empty() ? nullptr : controls.front();
    return focused_.get();
}

// Refuses a control that is not in the current list and then changes nothing; on success the ring
// appears at once, without waiting for a key.
bool FocusNavigator::setFocused(Node* control) {
    const std::vector<Node*> controls = getControls();
    if (!control || std::find(controls.begin(), controls.end(), control) == controls.end()) return false;
    focused_ = control;
    shown_ = true;
    drawRing();
    return true;
}

bool FocusNavigator::pressFocused() {
    // Both references are held because the control's callback may close the dialog and so drop the
    // control and this navigator while they are still in use.
    RefPtr<Node> control(getFocused());
    if (!control) return false;
    RefPtr<FocusNavigator> keep(this);
    if (auto* item = dynamic_cast<MenuItem*>(control.get())) {
        // The item passes through its pressed look and back before activating, since after the
        // callback it may have left the tree.
        item->selected();
        item->unselected();
        item->activate();
    } else if (auto* widget = dynamic_cast<Widget*>(control.get())) {
        widget->performClick();
    }
    return true;
}

// With no control to focus these keys are not used, and a navigator that is not modal lets them
// through to other listeners.
bool FocusNavigator::isUsedKey(KeyCode key) const {
    switch (key) {
        case KeyCode::LEFT_ARROW:
        case KeyCode::RIGHT_ARROW:
        case KeyCode::UP_ARROW:
        case KeyCode::DOWN_ARROW:
        case KeyCode::TAB:
        case KeyCode::ENTER:
        case KeyCode::SPACE:
            return !getControls().empty();
        default:
            return false;
    }
}

bool FocusNavigator::handleKey(KeyCode key) {
    if (!isUsedKey(key)) return false;
    // Pressing may take the navigator off its root; this keeps its members alive for the redraw
    // check at the end.
    RefPtr<FocusNavigator> keep(this);
    // Taken before the next two lines set the focus and turn the ring on, as it has to tell
    // whether this is the first key.
    const bool wasShown = isShowingFocus();
    ensureFocus();
    shown_ = true;
    if (!wasShown) {
        // The first key shows where the focus is; it moves or presses nothing.
        drawRing();
        return true;
    }
    switch (key) {
        case KeyCode::LEFT_ARROW:
            move(Direction::Left);
            break;
        case KeyCode::RIGHT_ARROW:
            move(Direction::Right);
            break;
        case KeyCode::UP_ARROW:
            move(Direction::Up);
            break;
        case KeyCode::DOWN_ARROW:
            move(Direction::Down);
            break;
        case KeyCode::TAB:
            cycle(Director::getInstance()->getEventDispatcher()->isKeyDown(KeyCode::SHIFT));
            break;
        // Only Enter and Space get here, since isUsedKey has turned away everything not listed
        // above.
        default:
            pressFocused();
            break;
    }
    // Without a parent there are no controls left to ring.
    if (getParent()) drawRing();
    return true;
}

// Picks the best control on one side, measured from centre to centre. There is no wrapping: with
// nothing on that side the focus stays and the answer is false.
bool FocusNavigator::move(Direction direction) {
    Node* from = getFocused();
    if (!from) return false;
    const Rect a = worldRect(from);
    const Vec2 c(a.getMidX(), a.getMidY());
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* control : getControls()) {
        if (control == from) continue;
        const Rect r = worldRect(control);
        const float dx = r.getMidX() - c.x;
        const float dy = r.getMidY() - c.y;
        // The distance in the wanted direction, and the offset to the side of it. World y grows
        // upwards, so Up takes dy as it is and Down negates it.
        float along = 0, across = 0;
        switch (direction) {
            case Direction::Left:
                along = -dx, across = dy;
                break;
            case Direction::Right:
                along = dx, across = dy;
                break;
            case Direction::Up:
                along = dy, across = dx;
                break;
            case Direction::Down:
                along = -dy, across = dx;
                break;
        }
        // Leaves out what lies behind and what is level with the current control to within one
        // unit.
        if (along <= 1) continue;
        // Straight ahead beats near but off to the side.
        const float score = along + 2 * std::fabs(across);
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    if (!best) return false;
    focused_ = best;
    return true;
}

bool FocusNavigator::cycle(bool backwards) {
    const std::vector<Node*> controls = getControls();
    if (controls.empty()) return false;
    const auto it = std::find(controls.begin(), controls.end(), getFocused());
    const long n = static_cast<long>(controls.size());
    const long i = it == controls.end() ? 0 : static_cast<long>(it - controls.begin());
    // Wraps at both ends. Adding n is needed because % keeps the sign in C++: backwards from 0
    // with three controls, -1 % 3 is -1, plus 3 gives 2, the last one.
    focused_ = controls[static_cast<size_t>(((backwards ? i - 1 : i + 1) % n + n) % n)];
    return true;
}

// The ring is a child of the navigator, so the control's world rectangle is brought into the
// navigator's own space, which follows any move or scale of the root.
Rect FocusNavigator::rectOf(const Node* control) const {
    const Rect world = worldRect(control);
    const Vec2 a = convertToNodeSpace(Vec2(world.getMinX(), world.getMinY()));
    const Vec2 b = convertToNodeSpace(Vec2(world.getMaxX(), world.getMaxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void FocusNavigator::drawRing() {
    Node* focused = shown_ ? getFocused() : nullptr;
    if (!focused) {
        ring_->setVisible(false);
        return;
    }
    const Rect r = rectOf(focused);
    // Comes before the early return, because a ring that was hidden may reappear around an
    // unchanged rectangle with its old drawing intact.
    ring_->setVisible(true);
    // This runs every frame, so the outlines are rebuilt only when the rectangle has changed.
    if (r.equals(ringRect_)) return;
    ringRect_ = r;
    ring_->clear();
    // A control spanning x 100 to 200 gets a ring from 94 to 206.
    const float x0 = r.getMinX() - kRingGap, y0 = r.getMinY() - kRingGap;
    const float x1 = r.getMaxX() + kRingGap, y1 = r.getMaxY() + kRingGap;
    const Vec2 corners[4] = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)};
    // The thicker dark outline is drawn first and the thinner bright one over it, which leaves a
    // dark edge that sets the ring off from a light background.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 4; ++i)
            ring_->drawSegment(corners[i], corners[(i + 1) % 4], pass == 0 ? 4.f : 2.f,
                               pass == 0 ? kRingOuter : kRingInner);
    }
}

// If the focused control is lost while the ring is on, the first one in reading order takes over.
// With no controls the ring hides, but shown_ stays set, so it returns as soon as one appears.
void FocusNavigator::update(float) {
    // The control may slide, the dialog may lose it: the ring follows, or hides.
    if (shown_ && !getFocused()) ensureFocus();
    drawRing();
}

void FocusNavigator::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    fields["modal"] = modal_;
    fields["showingFocus"] = isShowingFocus();
}

}  // namespace pf
