/*
 * Cuts a frame's original picture into a grid of three by three slices and caches them as textured
 * quads in node space. The frame, the cap insets and the content size are the inputs; a successful
 * change to one of them through this class ends in rebuild, which recomputes the quads from
 * scratch. Drawing only submits the cached quads with the current colour and opacity, so a tint
 * change needs no rebuild. Where both the size and another input change, the size goes straight to
 * Node::setContentSize, so that the quads are built once, after both are in place.
 */
#include "platform/nodes/Scale9Sprite.h"

#include <json/json.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"

namespace pf {

// With no frame the quads stay empty and nothing is drawn; the first setSpriteFrame supplies the
// picture and the size.
Scale9Sprite* Scale9Sprite::create() {
    return pf::create<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        log("Scale9Sprite: cannot load \"%s\"", file.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return pf::createWith<Scale9Sprite>(&Scale9Sprite::initWithSpriteFrame, frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame == nullptr ? nullptr : createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// The null check comes before init because the frame is dereferenced for the starting size.
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (frame == nullptr) {
        log("Scale9Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    frame_ = frame;
    capInsets_ = capInsets;
    Node::setContentSize(frame->getOriginalSize());
    rebuild();
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        log("Scale9Sprite: setSpriteFrame with no frame; keeping the current picture");
        return;
    }
    // This must be read before frame_ is assigned. Only the first frame sets the content size,
    // replacing a size set earlier; later frames are stretched to the size already there.
    bool first = !frame_;
    frame_ = frame;
    if (first) Node::setContentSize(frame->getOriginalSize());
    rebuild();
}

void Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame != nullptr) setSpriteFrame(frame);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    rebuild();
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getOriginalSize() : Size::ZERO;
}

// Negative sides become 0. A zero side leaves every slice empty in that direction, so rebuild
// produces no quads.
void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size(std::max(0.0f, size.width), std::max(0.0f, size.height)));
    rebuild();
}

// Works in three spaces: the original picture (y down), the node (y up) and texture coordinates.
// Clearing first means that each early return leaves nothing to draw instead of the previous
// picture's quads.
void Scale9Sprite::rebuild() {
    quads_.clear();
    if (!frame_ || frame_->getTexture() == nullptr) return;
    const Size orig = frame_->getOriginalSize();
    const Rect& rect = frame_->getRect();
    const float W = orig.width, H = orig.height;
    if (W <= 0 || H <= 0 || rect.size.width <= 0 || rect.size.height <= 0) return;

    // Slice lines of the original picture (x from the left, y from the top).
    float left, top, centreW, centreH;
    // Thirds apply only when the origin is zero too. Insets of (10, 10, 0, 0) on a 30-pixel
    // picture are taken literally: a 10-pixel left cap, no centre and a 20-pixel right cap.
    if (capInsets_.size.width <= 0 && capInsets_.size.height <= 0 && capInsets_.origin.isZero()) {
        left = W / 3;
        centreW = W / 3;
        top = H / 3;
        centreH = H / 3;
    } else {
        // The origin is clamped first, so that the upper limit for the centre, W - left, cannot be
        // negative. With W = 30, x = 10 and width = 25, the centre is cut to 20 and the right cap
        // becomes 0.
        left = std::clamp(capInsets_.origin.x, 0.0f, W);
        centreW = std::clamp(capInsets_.size.width, 0.0f, W - left);
        top = std::clamp(capInsets_.origin.y, 0.0f, H);
        centreH = std::clamp(capInsets_.size.height, 0.0f, H - top);
    }
    const float right = W - left - centreW, bottom = H - top - centreH;
    const float srcX[4] = {0, left, left + centreW, W};
    const float srcY[4] = {0, top, top + centreH, H};  // downward

    // Where those lines go in node space (y up): caps keep their size unless they do not fit.
    const Size dest = getContentSize();
    // Each axis shrinks on its own. Caps of 10 and 10 in a width of 12 give k = 0.6 and become 6
    // and 6; the centre column then has no width and is skipped below.
    float capL = left, capR = right, capB = bottom, capT = top;
    if (capL + capR > dest.width) {
        float k = capL + capR > 0 ? dest.width / (capL + capR) : 0;
        capL *= k;
        capR *= k;
    }
    if (capB + capT > dest.height) {
        float k = capB + capT > 0 ? dest.height / (capB + capT) : 0;
        capB *= k;
        capT *= k;
    }
    const float dstX[4] = {0, capL, dest.width - capR, dest.width};
    // Runs from the top down, so one row index picks the same slice in srcY and dstY although the
    // y axes point in opposite ways.
    const float dstY[4] = {dest.height, dest.height - capT, capB, 0};  // matches srcY order

    // The stored (trimmed) pixels cover this part of the original picture.
    const float tw = rect.size.width, th = rect.size.height;
    // The offset is measured from the picture's centre. With W = 100, tw = 60 and an offset of 5,
    // the stored pixels span 25 to 85. The vertical offset is subtracted because it points up
    // while these coordinates run down.
    const float tx0 = W / 2 + frame_->getOffset().x - tw / 2;
    const float ty0 = H / 2 - frame_->getOffset().y - th / 2;  // downward
    const float tx1 = tx0 + tw, ty1 = ty0 + th;

    const Texture2D* texture = frame_->getTexture();
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    const TexturedQuads::UV whole = frame_->isRotated() ? TexturedQuads::rotatedUV(rect, texW, texH)
                                                        : TexturedQuads::uprightUV(rect, texW, texH);

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sx0 = srcX[col], sx1 = srcX[col + 1], sy0 = srcY[row], sy1 = srcY[row + 1];
            float dx0 = dstX[col], dx1 = dstX[col + 1], dyTop = dstY[row], dyBottom = dstY[row + 1];
            // Besides dropping empty slices, this keeps the divisions by sx1 - sx0 and sy1 - sy0
            // below from dividing by zero.
            if (sx1 - sx0 <= 0 || sy1 - sy0 <= 0 || dx1 - dx0 <= 0 || dyTop - dyBottom <= 0) continue;
            // Only the part of the slice that has stored pixels.
            float cx0 = std::max(sx0, tx0), cx1 = std::min(sx1, tx1);
            float cy0 = std::max(sy0, ty0), cy1 = std::min(sy1, ty1);
            // A slice lying wholly in the trimmed margin has no pixels to show.
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            // Maps a source line linearly within its own slice: for source 10 to 20 and target 10
            // to 50, s = 15 lands at 30. A partly trimmed slice therefore keeps its transparent
            // margin, stretched in proportion.
            auto mapX = [&](float s) { return dx0 + (s - sx0) / (sx1 - sx0) * (dx1 - dx0); };
            auto mapY = [&](float s) { return dyTop - (s - sy0) / (sy1 - sy0) * (dyTop - dyBottom); };
            // cy1 is the lower edge in node space, so it gives the quad's origin.
            Rect quad(mapX(cx0), mapY(cy1), mapX(cx1) - mapX(cx0), mapY(cy0) - mapY(cy1));
            // Fractions of the trimmed picture, y up.
            TexturedQuads::UV uv = TexturedQuads::subUV(whole, (cx0 - tx0) / tw, 1 - (cy1 - ty0) / th,
                                                        (cx1 - tx0) / tw, 1 - (cy0 - ty0) / th);
            // White leaves the colour entirely to the tint passed in draw.
            quads_.addQuad(quad, uv, Color4B::WHITE);
        }
    }
}

// A frame without a texture left no quads in rebuild, so submit returns before it would use the
// null texture.
void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!frame_) return;
    quads_.submit(renderer, transform, frame_->getTexture(), BlendMode::Alpha,
                  Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

// A named frame is reported by name and a nameless one by its texture's path. The insets are
// written as they were set, before the clamping done in rebuild.
void Scale9Sprite::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    if (frame_ && !frame_->getName().empty()) {
        fields["frame"] = frame_->getName();
    } else if (frame_ && frame_->getTexture() != nullptr) {
        fields["file"] = frame_->getTexture()->getPath();
    }
    Json::Value insets(Json::arrayValue);
    insets.append(capInsets_.origin.x);
    insets.append(capInsets_.origin.y);
    insets.append(capInsets_.size.width);
    insets.append(capInsets_.size.height);
    fields["capInsets"] = insets;
}

}  // namespace pf
