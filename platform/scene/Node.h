#pragma once
// Node: the element of the scene graph. Everything on screen is a node in the tree of the
// running Scene; Sprite, Label, layers and widgets are subclasses.
//
// Geometry. A node's position is where its anchor point sits in its parent's space; the
// anchor point is a fraction of the content size ((0, 0) = lower-left corner, the default for
// plain nodes). Scale and rotation (degrees, clockwise) apply around the anchor point. With
// `ignoreAnchorPointForPosition` the position names the lower-left corner instead.
//
// Tree and ownership. A parent retains its children. Children are kept sorted by local
// z-order, and among equal z by the order they were added (changing a child's z moves it
// behind the others of its new z). `visit` draws children with z < 0, then the node itself
// (`draw`), then the others; touch dispatch goes the other way (front-most first).
//
// Life on stage. A node is running between `onEnter` and `onExit` (when it or an ancestor
// is added to or removed from the running scene). Timers, the per-frame update and actions
// of a node that is not running are paused; they start when it enters. Removing a node with
// cleanup (the default) stops its actions and timers; the node's event listeners are removed
// when it is destroyed (and are never called while it is not running).
//
// Appearance. Opacity (0..255) and colour; with cascading enabled on a parent, children
// display their own value multiplied by the parent's displayed one.
//
// Create nodes with `create()` (autoreleased; owned by the parent once added) or subclass:
// override `init()`, `draw`, `update`, the enter/exit hooks (calling the base version), and
// `getDescriptionKind`/`addDescriptionFields` for the scene dump. Game thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Create.h"
#include "platform/base/Ref.h"
#include "platform/base/Types.h"

namespace Json {
class Value;
}

namespace pf {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    // Set-up after construction; `create()` calls it and returns null when it fails.
    virtual bool init();

    // --- geometry -------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    // The anchor point in the node's own units (anchor × content size).
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (the common one when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- tree -----------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes the child; with cleanup its actions and timers (and its subtree's) stop.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    // First child with that tag/name (direct children only), or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Children in drawing order (z, then arrival).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- appearance -----------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parent's displayed opacity when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- spaces ---------------------------------------------------------------------
    // Maps the node's own space into its parent's.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    // Maps the node's own space into world (design) space, through every ancestor.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node-space points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (bounding box when rotated).
    Rect getBoundingBox() const;
    // The content rectangle in world space.
    Rect getWorldBoundingBox() const;

    // --- stage ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Whether this node and every ancestor are visible.
    bool isVisibleOnStage() const;

    // --- per-frame update and timers ----------------------------------------------------
    // Calls `update(dt)` every frame (lower priority values first) until unscheduled.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Runs `fn(elapsed)` after `delay` s, then `repeat` more times every `interval` s
    // (`REPEAT_FOREVER` for no end; interval 0 = every frame). A timer of this node with the
    // same key is replaced.
    void schedule(const std::function<void(float)>& fn, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    // Every `interval` seconds, forever.
    void schedule(const std::function<void(float)>& fn, float interval, const std::string& key);
    // Every frame, forever.
    void schedule(const std::function<void(float)>& fn, const std::string& key);
    // Once, after `delay` seconds; replaces a timer with the same key.
    void scheduleOnce(const std::function<void(float)>& fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

    // Pauses / resumes this node's timers, update and actions (onEnter/onExit do it too).
    void pause();
    void resume();

    // --- actions --------------------------------------------------------------------
    // Starts the action on this node; returns it. The action manager holds it until done.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing --------------------------------------------------------------------
    // Draws the subtree: children with z < 0, this node, then the others. Invisible nodes
    // draw nothing. `parentTransform` maps the parent's space to world space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Draws this node alone; `transform` maps its space to world space. Nothing by default.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    // --- scene dump -----------------------------------------------------------------
    // The kind shown in the scene dump ("Node", "Sprite", "Label", ...).
    virtual std::string getDescriptionKind() const { return "Node"; }
    // Adds the kind's own fields (text, frame, file, ...) to the node's dump object.
    virtual void addDescriptionFields(Json::Value& fields) const;

    // Arbitrary user value, never touched by the platform.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

protected:
    Node();
    friend CreateAccess;

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    void* userData_ = nullptr;
};

}  // namespace pf
