/*
 * Implements the scene tree: child ownership and order, coordinate transforms, stage hooks, and
 * the link between a node and the Director's scheduler and action manager. Adding a child to a
 * running node enters it at once, and removing a running child exits it first. The running_ flag
 * ties this together: it decides whether new timers and actions start paused, while onEnter
 * resumes them and onExit pauses them. Transforms and displayed colours are computed on request by
 * walking up the parents, so nothing cached has to be invalidated when a node changes.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Touch.h"

namespace pf {

namespace {
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}

// Keeps a snapshot of children alive while hooks run (hooks may change the tree).
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    // Listeners and timers are registered under this node's address, so they must go before the
    // memory does.
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child that someone else retains outlives this node; clearing its parent pointer first
        // keeps it from pointing at freed memory.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

Node* Node::create() {
    return pf::create<Node>();
}

bool Node::init() {
    return true;
}

// --- geometry -----------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    // For a 100 x 50 node with anchor (0.5, 0.5) this gives (50, 25).
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

// --- tree ---------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. A null child is passed on so that the main overload
    // logs it.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: child already has a parent (ignored)");
        return;
    }
    // The walk starts at this node itself, so it also refuses adding a node to itself. A cycle
    // would make the parent walks below endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: a node cannot be its own descendant (ignored)");
            return;
        }
    }
    // Ownership, parent link and list position are all in place before the hooks run, so onEnter
    // can already use the parent and siblings.
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag is set before the add because onEnter may run inside it and look at the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->localZOrder_ = z;
    // upper_bound finds the place after the last sibling of equal z, which keeps arrival order.
    // Adding z 0 to siblings with z -1, 0, 0, 2 inserts at index 3. The list must already be
    // sorted for this search.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const Node* n) { return zz < n->localZOrder_; });
    children_.insert(pos, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // The exit hooks and cleanup run while the child is still attached, so they can still reach
    // the parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have changed the tree: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a hook already removed the child, that call also released the parent's reference; going
    // on would release it twice.
    if (it == children_.end() || child->parent_ != this) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Emptying children_ first means hooks see no children here, cannot disturb this loop's list,
    // and can add new children, which stay.
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
    // References are dropped only after every child is detached, so a destructor run here finds no
    // sibling still linked to this parent.
    for (Node* child : old) child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // Returning early keeps the node's place among its equals; reinserting would move it behind
    // them.
    if (z == localZOrder_) return;
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // The node leaves the list before its z changes, since a stale position would break the
    // sorting that insertChild relies on.
    if (it != siblings.end()) siblings.erase(it);
    parent_->insertChild(this, z);
}

// --- appearance ---------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's own. The recursion climbs until it meets a parent
    // that does not cascade. Adding 127 rounds to nearest: 128 under a parent showing 129 gives
    // (16512 + 127) / 255 = 65, where plain division would give 64.
    if (parent_ && parent_->cascadeOpacity_) {
        return static_cast<uint8_t>((static_cast<unsigned>(opacity_) * parent_->getDisplayedOpacity() + 127) /
                                    255);
    }
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    // Same rule as for opacity, applied to each channel, with its own cascade flag.
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * b + 127) / 255); };
        return Color3B(mul(color_.r, p.r), mul(color_.g, p.g), mul(color_.b, p.b));
    }
    return color_;
}

// --- spaces -------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    // When the anchor is ignored, position_ names the lower-left corner, so the anchor offset is
    // added to find where the anchor lands. Position (10, 20) with anchor offset (50, 25) gives p
    // = (60, 45); without scale or rotation the translation below is then (10, 20) again.
    Vec2 p = ignoreAnchor_ ? position_ + ap : position_;
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        double rad = rotation_ * M_PI / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    // Scale, then rotate clockwise, around the anchor point; then move the anchor to p.
    float a = cs * scaleX_, b = -sn * scaleX_, c = sn * scaleY_, d = cs * scaleY_;
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. The translation is chosen so
    // that the anchor point lands exactly on p. At 90 degrees and scale 1, the direction (1, 0)
    // becomes (0, -1), which is clockwise with y pointing up.
    return AffineTransform(a, b, c, d, p.x - (a * ap.x + c * ap.y), p.y - (b * ap.x + d * ap.y));
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().invert();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left, so the node's own is applied first and the
    // root's last, the same order visit uses going down.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Shifts the origin to the anchor: in a 100 x 50 node anchored at its centre, the lower-left
    // corner reads (-50, -25).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives the origin, which cannot be told apart from a real touch there.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- stage --------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the children enter, so a child added by one of their hooks is entered by addChild
    // itself; the snapshot does not contain it.
    running_ = true;
    resume();
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (!running_) return;
    // Mirror of onEnter: children exit first, while this node still counts as running, and only
    // then is it paused.
    for (auto& child : snapshot(children_))
        if (child->parent_ == this) child->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Recurses whether or not the nodes are running, and leaves the tree and running_ as they are.
    for (auto& child : snapshot(children_)) child->cleanup();
}

bool Node::isVisibleOnStage() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- update and timers ----------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument starts the update paused when the node is off stage; resume in onEnter
    // then sets it going.
    scheduler()->scheduleUpdate(
        [this](float dt) {
            // update may remove this node from its parent and drop the last reference; this one
            // keeps it alive until the call returns.
            RefPtr<Node> keep(this);
            update(dt);
        },
        this, priority, !running_);
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& fn, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // An empty function is ignored, so a timer already running under the key stays.
    if (!fn) return;
    scheduler()->schedule(
        [this, fn](float dt) {
            RefPtr<Node> keep(this);
            fn(dt);
        },
        this, interval, repeat, delay, !running_, key);
}

void Node::schedule(const std::function<void(float)>& fn, float interval, const std::string& key) {
    schedule(fn, interval, REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& fn, const std::string& key) {
    schedule(fn, 0, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key) {
    // Repeat counts the runs after the first, so 0 means a single run.
    schedule(fn, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Like timers, an action given to a node off stage waits paused until onEnter.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actions()->removeAction(action);
}
void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actions()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actions()->getNumberOfRunningActionsInTarget(this);
}

// --- drawing ------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    size_t i = 0;
    // Because children_ is sorted by z, this loop can stop at the first z of 0 or more, and the
    // second continues from the same index. With z -2, -1, 0, 3, two children are drawn behind the
    // node and two in front.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::addDescriptionFields(Json::Value&) const {}

}  // namespace pf
