/*
 * Fills the window around the game's visible area with a blurred, darkened copy of the skin's
 * background and shades the game's edges with four gradient strips. visit calls sync before
 * drawing; sync calls rebuildPicture when the background's name changes and place when the frame
 * or the visible rectangle does. picture_, area_ and visible_ remember what was last built, so an
 * unchanged frame costs little more than the comparisons. init must have succeeded first, because
 * place relies on the four shadows existing.
 */
#include "scenery/WindowBackdrop.h"

#include <algorithm>
#include <vector>

#include "platform/base/Create.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"
#include "shop/SkinManager.h"

namespace {

constexpr int kShrink = 8;        // the blurred picture is an eighth of the original each way
constexpr int kShadowSteps = 32;  // texels of the shadow's gradient
constexpr int kShadowAlpha = 140;

// One pass of a 3 x 3 box filter over RGBA pixels, edges repeated.
void smooth(std::vector<uint8_t>& px, int w, int h) {
    // A second buffer is needed, because filtering in place would mix already smoothed neighbours
    // into later pixels.
    std::vector<uint8_t> out(px.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                        sum += px[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + size_t(c)];
                    }
                // Adding 4 rounds to the nearest value; the largest case, (9 * 255 + 4) / 9, still
                // gives 255.
                out[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 4) / 9);
            }
    px.swap(out);
}

// A black gradient from kShadowAlpha to clear, along x (horizontal) or y.
pf::Texture2D* shadowTexture(bool horizontal) {
    const int w = horizontal ? kShadowSteps : 1, h = horizontal ? 1 : kShadowSteps;
    std::vector<uint8_t> px(size_t(kShadowSteps) * 4, 0);
    for (int i = 0; i < kShadowSteps; ++i) {
        const float t = 1.0f - float(i) / float(kShadowSteps - 1);
        // Squaring t makes the shadow drop quickly: alpha is 140 at i = 0, 37 at i = 15 and 0 at i
        // = 31.
        px[size_t(i) * 4 + 3] = uint8_t(float(kShadowAlpha) * t * t + 0.5f);
    }
    pf::Image image;
    if (!image.initWithRGBA(w, h, std::move(px))) return nullptr;
    return pf::Texture2D::createWithImage(image);
}

}  // namespace

WindowBackdrop* WindowBackdrop::create() {
    return pf::create<WindowBackdrop>();
}

bool WindowBackdrop::init() {
    if (!Node::init()) return false;
    setAnchorPoint(pf::Vec2::ZERO);
    pf::RefPtr<pf::Texture2D> across = shadowTexture(true);
    pf::RefPtr<pf::Texture2D> upright = shadowTexture(false);
    if (!across || !upright) return false;
    // 0 right of the game, 1 left of it (mirrored), 2 above, 3 below (mirrored).
    for (int i = 0; i < 4; ++i) {
        shadows_[i] = pf::Sprite::createWithTexture(i < 2 ? across.get() : upright.get());
        if (!shadows_[i]) return false;
        shadows_[i]->setVisible(false);
        addChild(shadows_[i].get(), 1);
    }
    // The gradient's dark end is its first texel, left or top, and has to touch the game. The
    // strips left of and above the game therefore need the flip.
    shadows_[1]->setFlippedX(true);
    shadows_[2]->setFlippedY(true);
    return true;
}

pf::Image WindowBackdrop::blurred(const pf::Image& picture) {
    pf::Image out;
    if (picture.empty()) return out;
    const int w = std::max(1, picture.width() / kShrink), h = std::max(1, picture.height() / kShrink);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    const uint8_t* src = picture.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The mean of the source block this pixel stands for.
            const int x0 = x * picture.width() / w, x1 = std::max(x0 + 1, (x + 1) * picture.width() / w);
            const int y0 = y * picture.height() / h, y1 = std::max(y0 + 1, (y + 1) * picture.height() / h);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += src[(size_t(sy) * size_t(picture.width()) + size_t(sx)) * 4 + size_t(c)];
            const unsigned n = unsigned((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum[c] / n);
        }
    smooth(px, w, h);
    // The second pass widens the reach to two small pixels each way, about 16 of the source.
    smooth(px, w, h);
    for (size_t i = 0; i < px.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            px[i + c] = uint8_t(unsigned(px[i + c]) * unsigned(kBrightness) / 255u);
        px[i + 3] = 255;
    }
    out.initWithRGBA(w, h, std::move(px), false);
    return out;
}

void WindowBackdrop::rebuildPicture(const std::string& picture) {
    // Stored even if loading fails, so sync does not try the same unreadable file again on the
    // next frame.
    picture_ = picture;
    if (sprite_) {
        sprite_->removeFromParent();
        sprite_ = nullptr;
    }
    // Makes sync see a changed area and call place, which scales and centres the new sprite; sync
    // therefore has to check the picture before it compares rectangles.
    area_ = pf::Rect();
    pf::Image source;
    if (picture.empty() || !source.initWithFile(picture)) {
        pf::log("WindowBackdrop: cannot read \"%s\"", picture.c_str());
        return;
    }
    const pf::Image small = blurred(source);
    pf::Texture2D* texture = small.empty() ? nullptr : pf::Texture2D::createWithImage(small);
    if (!texture) return;
    sprite_ = pf::Sprite::createWithTexture(texture);
    if (sprite_) addChild(sprite_.get(), 0);
}

void WindowBackdrop::place(const pf::Rect& area, const pf::Rect& visible) {
    area_ = area;
    visible_ = visible;
    if (sprite_) {
        // Cover the whole frame, keeping the picture's shape, and overhang it a little so
        // that rounding never leaves an edge of pixels uncovered.
        const pf::Size size = sprite_->getContentSize();
        // The larger ratio covers both directions: a 135 x 240 picture in a 1920 x 1080 area takes
        // 1920 / 135, about 14.2, times 1.02.
        const float scale =
            size.width > 0 && size.height > 0
                ? 1.02f * std::max(area.size.width / size.width, area.size.height / size.height)
                : 1;
        sprite_->setScale(scale);
        sprite_->setPosition(pf::Vec2(area.getMidX(), area.getMidY()));
    }
    const float steps = float(kShadowSteps);
    // Half a unit of tolerance keeps rounding differences from showing strips where there is no
    // margin.
    const bool wide = area.size.width > visible.size.width + 0.5f;
    const bool tall = area.size.height > visible.size.height + 0.5f;
    for (int i = 0; i < 4; ++i) shadows_[i]->setVisible(i < 2 ? wide : tall);
    // The strips are anchored by the side that touches the game, so scaling stretches them
    // outwards.
    shadows_[0]->setAnchorPoint(pf::Vec2(0, 0.5f));
    shadows_[0]->setPosition(pf::Vec2(visible.getMaxX(), visible.getMidY()));
    shadows_[1]->setAnchorPoint(pf::Vec2(1, 0.5f));
    shadows_[1]->setPosition(pf::Vec2(visible.getMinX(), visible.getMidY()));
    // The texture is 32 texels long and one thick: the first factor makes the strip kShadowWidth
    // wide, the second as tall as the game.
    shadows_[0]->setScale(kShadowWidth / steps, visible.size.height);
    shadows_[1]->setScale(kShadowWidth / steps, visible.size.height);
    shadows_[2]->setAnchorPoint(pf::Vec2(0.5f, 0));
    shadows_[2]->setPosition(pf::Vec2(visible.getMidX(), visible.getMaxY()));
    shadows_[3]->setAnchorPoint(pf::Vec2(0.5f, 1));
    shadows_[3]->setPosition(pf::Vec2(visible.getMidX(), visible.getMinY()));
    shadows_[2]->setScale(visible.size.width, kShadowWidth / steps);
    shadows_[3]->setScale(visible.size.width, kShadowWidth / steps);
}

void WindowBackdrop::sync() {
    const std::string picture = SkinManager::getInstance()->getSkin().background;
    if (picture != picture_) rebuildPicture(picture);
    const pf::View* view = pf::Director::getInstance()->getView();
    if (!view) return;
    const pf::Rect area = view->getFrameDesignRect();
    const pf::Rect visible = view->getVisibleRect();
    if (!area.equals(area_) || !visible.equals(visible_)) place(area, visible);
}

void WindowBackdrop::visit(pf::Renderer& renderer, const pf::AffineTransform& parentTransform) {
    // Has to come before the children are drawn, so that a changed window or skin shows in the
    // same frame.
    sync();
    Node::visit(renderer, parentTransform);
}
