/*
 * Fills a rectangle with one colour. The create and init variants end in the three-argument
 * initWithColor, which stores the colour, opacity and size in the Node fields. draw reads them
 * back each time, so later changes to size or colour need no rebuilding.
 */
#include "platform/scene/LayerColor.h"

#include <json/json.h>

#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

namespace pf {

LayerColor* LayerColor::create(const Color4B& color) {
    return pf::createWith<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return pf::createWith<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}
LayerColor* LayerColor::create() {
    return pf::create<LayerColor>();  // init(): transparent black
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer::init sets the visible size as content size, so it must run before setContentSize or
    // it would overwrite the requested width and height.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0) return;
    const Size& s = getContentSize();
    Color3B c = getDisplayedColor();
    Vertex v[4];
    const float xs[4] = {0, s.width, 0, s.width};
    const float ys[4] = {0, 0, s.height, s.height};
    for (int i = 0; i < 4; ++i) {
        transform.apply(xs[i], ys[i], v[i].x, v[i].y);
        v[i].u = 0;
        v[i].v = 0;
        v[i].r = c.r;
        v[i].g = c.g;
        v[i].b = c.b;
        v[i].a = alpha;
    }
    // Corners 0 to 3 are lower-left, lower-right, upper-left and upper-right; the two triangles
    // share the diagonal from 1 to 2.
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, v, 4, idx, 6, BlendMode::Alpha);
}

void LayerColor::addDescriptionFields(Json::Value& fields) const {
    // Reports the node's own colour, before any parent's cascade.
    const Color3B& c = getColor();
    Json::Value color(Json::arrayValue);
    color.append(c.r);
    color.append(c.g);
    color.append(c.b);
    fields["color"] = color;
}

}  // namespace pf
