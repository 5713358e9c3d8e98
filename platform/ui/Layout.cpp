/*
 * Stacks widget children along one axis, then paints and clips the container's own rectangle.
 * Structural and size changes only raise the dirty flag, so several of them before a frame cost
 * one placement pass. The visit runs that pass first, because the children's transforms depend on
 * the positions it writes. Both stacking passes walk the children in drawing order, so local
 * z-order also decides the place in the stack.
 */
#include "platform/ui/Layout.h"

#include "platform/render/Renderer.h"
#include "platform/ui/LinearLayoutParameter.h"

namespace pf {

namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

// A missing parameter and one of another kind both give NONE, which the stacking passes treat as
// left (vertical) or top (horizontal).
Gravity gravityOf(const Widget* w) {
    auto* p = dynamic_cast<const LinearLayoutParameter*>(w->getLayoutParameter());
    return p ? p->getGravity() : Gravity::NONE;
}

Margin marginOf(const Widget* w) {
    const LayoutParameter* p = w->getLayoutParameter();
    return p ? p->getMargin() : Margin();
}

// Scale counts towards the room a child takes; rotation does not.
Size scaledSize(const Node* n) {
    return Size(n->getContentSize().width * n->getScaleX(), n->getContentSize().height * n->getScaleY());
}

// Corners run lower-left, lower-right, upper-left, upper-right, so the two triangles share the
// edge 1-2. The texture is null, hence the zero texture coordinates.
void solidRect(Renderer& renderer, const AffineTransform& t, const Size& size, const Color4B& c) {
    Vertex v[4];
    const float xs[4] = {0, size.width, 0, size.width};
    const float ys[4] = {0, 0, size.height, size.height};
    for (int i = 0; i < 4; ++i) {
        t.apply(xs[i], ys[i], v[i].x, v[i].y);
        v[i].u = v[i].v = 0;
        v[i].r = c.r;
        v[i].g = c.g;
        v[i].b = c.b;
        v[i].a = c.a;
    }
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
}

}  // namespace

Layout* Layout::create() {
    return pf::create<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setLayoutType(Type type) {
    layoutType_ = type;
    requestDoLayout();
}

void Layout::addChild(Node* child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    requestDoLayout();
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    requestDoLayout();
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    requestDoLayout();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

// Clearing the flag first keeps this correct for a doLayout override that leaves the flag alone.
void Layout::forceDoLayout() {
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    doLayout();
}

void Layout::doLayout() {
    switch (layoutType_) {
        case Type::VERTICAL:
            doLinearVertical();
            break;
        case Type::HORIZONTAL:
            doLinearHorizontal();
            break;
        // Children stay where they are, including where an earlier stacked type put them.
        case Type::ABSOLUTE:
            break;
    }
    layoutDirty_ = false;
}

// `top` is the upper edge of the free space. With height 100, a child 20 tall, anchor y 0.5 and
// margins 5 above and 3 below, y is 90, then 85, and the next child starts from 72. Hidden widgets
// still take up room, since visibility is not checked.
void Layout::doLinearVertical() {
    const Size layoutSize = getContentSize();
    float top = layoutSize.height;
    for (Node* child : getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w == nullptr) continue;
        const Size cs = scaledSize(w);
        const Vec2 ap = w->getAnchorPoint();
        const Margin m = marginOf(w);
        float x = ap.x * cs.width;
        float y = top - (1 - ap.y) * cs.height;
        switch (gravityOf(w)) {
            case Gravity::RIGHT:
                x = layoutSize.width - (1 - ap.x) * cs.width;
                break;
            case Gravity::CENTER_HORIZONTAL:
                // Centres the child whatever its anchor: in a width of 200, a 40 wide child gets x
                // 80 with anchor 0 and 120 with anchor 1.
                x = layoutSize.width / 2 - cs.width * (0.5f - ap.x);
                break;
            default:
                break;
        }
        x += m.left - m.right;
        y -= m.top;
        w->setPosition(x, y);
        top = y - ap.y * cs.height - m.bottom;
    }
}

// `left` is where the free space begins. A 40 wide child with anchor x 0.5 and margins 5 left and
// 3 right lands at x 25 and moves `left` to 48.
void Layout::doLinearHorizontal() {
    const Size layoutSize = getContentSize();
    float left = 0;
    for (Node* child : getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (w == nullptr) continue;
        const Size cs = scaledSize(w);
        const Vec2 ap = w->getAnchorPoint();
        const Margin m = marginOf(w);
        float x = left + ap.x * cs.width;
        float y = layoutSize.height - (1 - ap.y) * cs.height;
        switch (gravityOf(w)) {
            case Gravity::BOTTOM:
                y = ap.y * cs.height;
                break;
            case Gravity::CENTER_VERTICAL:
                y = layoutSize.height / 2 - cs.height * (0.5f - ap.y);
                break;
            default:
                break;
        }
        x += m.left;
        y += m.bottom - m.top;
        w->setPosition(x, y);
        left = x + (1 - ap.x) * cs.width + m.right;
    }
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    if (backgroundType_ != BackGroundColorType::SOLID) return;
    // Adding 127 rounds to nearest: 100 and 130 give 51, where plain division would give 50.
    uint8_t opacity = uint8_t((unsigned(backgroundOpacity_) * getDisplayedOpacity() + 127) / 255);
    if (opacity == 0) return;
    Color3B c = getDisplayedColor();
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t((unsigned(a) * unsigned(b) + 127) / 255); };
    solidRect(renderer, transform, getContentSize(),
              Color4B(mul(backgroundColor_.r, c.r), mul(backgroundColor_.g, c.g),
                      mul(backgroundColor_.b, c.b), opacity));
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Runs before the visibility test, so a hidden layout that is visited is placed too.
    forceDoLayout();
    if (!isVisible()) return;
    if (clippingEnabled_) {
        visitClipped(renderer, parentTransform);
    } else {
        Widget::visit(renderer, parentTransform);
    }
}

void Layout::visitClipped(Renderer& renderer, const AffineTransform& parentTransform) {
    AffineTransform own = parentTransform.concat(getNodeToParentTransform());
    // Zero b and c mean no rotation or skew, so the transformed rectangle stays aligned to the
    // axes; scaling alone still qualifies.
    if (own.b == 0 && own.c == 0) {
        // Upright: a rectangle clip, which a backend may do without drawing a mask.
        renderer.beginClipRect(own.apply(Rect(Vec2::ZERO, getContentSize())));
        // Takes the parent's transform, not `own`, because visit applies this node's transform
        // itself.
        Widget::visit(renderer, parentTransform);
        renderer.endClipRect();
        return;
    }
    renderer.beginClip(1);
    // The mask shape must be drawn between beginClip and beginClipContent; what follows until
    // endClip is the clipped content.
    solidRect(renderer, own, getContentSize(), Color4B::WHITE);
    renderer.beginClipContent(false);
    Widget::visit(renderer, parentTransform);
    renderer.endClip();
}

}  // namespace pf
