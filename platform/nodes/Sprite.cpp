/*
 * Resolves a picture source (file, texture rectangle or sprite frame) into one set of fields and
 * turns them into textured quads in node space. The picture setters store texture, rectangle,
 * rotation, trim offset and original size first, then set the content size and call updateQuad,
 * which reads all of them. Flips and content size changes rebuild the quads the same way. Drawing
 * computes no geometry of its own: it picks a prepared quad list, lets the covers name hidden
 * rectangles, and submits with the current colour. A sprite can also act as a cover itself,
 * reporting its opaque areas to the lists it belongs to.
 */
#include "platform/nodes/Sprite.h"

#include <json/json.h>

#include "platform/base/Log.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"

namespace pf {

Sprite* Sprite::create() {
    return pf::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return pf::createWith<Sprite>(&Sprite::initWithFile, file);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) return nullptr;
    return createWithTexture(texture, rect, false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        log("Sprite: no texture");
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return pf::createWith<Sprite>(&Sprite::initWithTexture, texture, rect, rotated);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return pf::createWith<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) return nullptr;  // the cache logged the name
    return createWithSpriteFrame(frame);
}

// The loop walks a copy of coverLists_, so it stays valid even if forget changes that vector.
Sprite::~Sprite() {
    // Leave the lists this sprite covers for; its own list leaves its covers by itself.
    for (CoverList* list : std::vector<CoverList*>(coverLists_)) list->forget(this);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        log("Sprite: cannot load \"%s\"", file.c_str());
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

// texture_ has to be set before setTextureRect, which builds the frame and the quads from it. The
// size of a rotated rectangle is given upright, so rect.size serves as the untrimmed size in both
// cases.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (texture == nullptr || !init()) return false;
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        log("Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

// Copies the frame's geometry into the sprite, then rebuilds once. A stretch set earlier through
// setContentSize is lost, because the content size returns to the frame's original size.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        log("Sprite: setSpriteFrame with no frame; keeping the current picture");
        return;
    }
    frame_ = frame;
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    originalSize_ = frame->getOriginalSize();
    // The base version is called because this class's override would run updateQuad as well,
    // building the quads twice.
    Node::setContentSize(originalSize_);
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (frame != nullptr) setSpriteFrame(frame);
}

// Compares what is shown rather than the frame object: a different frame with the same texture,
// rectangle and rotation counts as displayed. Trim offset, original size and name play no part.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (frame == nullptr) return false;
    return frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rotated_;
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        log("Sprite: cannot load \"%s\"; keeping the current picture", file.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == nullptr) return;
    texture_ = texture;
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()), false, texture->getContentSize());
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// Replacing frame_ along with the rectangle keeps the former frame's pieces and opaque rectangles
// from being applied to a picture they don't describe. With no texture the geometry is still
// stored, but updateQuad leaves nothing to draw.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = Vec2::ZERO;
    originalSize_ = untrimmedSize;
    // The frame now describes the rectangle shown (it keeps no cache name).
    frame_ = texture_
                 ? SpriteFrame::createWithTexture(texture_.get(), rect, rotated, Vec2::ZERO, untrimmedSize)
                 : nullptr;
    Node::setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateQuad();
}

// Only the scale in frameToNode changes; the rectangle, offset and original size stay. An original
// width of 100 with a content width of 200 draws everything at twice its width.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateQuad();
}

// Needs a non-zero original size, since it divides by it. Example: original 100 x 80, trimmed 60 x
// 40, offset (5, -3) puts the trimmed picture's lower-left corner at (25, 17). Its top strip of 10
// rows then gets y = 17 + (40 - 0 - 10) = 47, up to 57.
Rect Sprite::frameToNode(const Rect& pixels) const {
    const Size& content = getContentSize();
    const float sx = content.width / originalSize_.width, sy = content.height / originalSize_.height;
    // The trimmed rectangle sits at its offset from the centre of the original.
    const float w = rect_.size.width, h = rect_.size.height;
    const float x = originalSize_.width / 2 + offset_.x - w / 2;
    const float y = originalSize_.height / 2 + offset_.y - h / 2;
    // Pixel rows run down, node y up; flips mirror inside the original.
    float px = x + pixels.origin.x, py = y + (h - pixels.origin.y - pixels.size.height);
    // Mirroring happens around the original's middle, so uneven trimming changes sides too: 60
    // pixels starting at 25 in a width of 100 start at 100 - 85 = 15 when flipped.
    if (flippedX_) px = originalSize_.width - (px + pixels.size.width);
    if (flippedY_) py = originalSize_.height - (py + pixels.size.height);
    return Rect(px * sx, py * sy, pixels.size.width * sx, pixels.size.height * sy);
}

void Sprite::updateQuad() {
    quads_.clear();
    pieces_.clear();
    // Both lists are already empty here, so an early return makes the sprite draw nothing. The
    // size checks also keep frameToNode and the fractions below from dividing by a zero picture
    // size.
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    if (originalSize_.width <= 0 || originalSize_.height <= 0) return;

    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    TexturedQuads::UV uv =
        rotated_ ? TexturedQuads::rotatedUV(rect_, tw, th) : TexturedQuads::uprightUV(rect_, tw, th);
    // frameToNode has only moved the rectangle; swapping the corner coordinates is what mirrors
    // the picture inside it. A flip needs both.
    if (flippedX_) uv = TexturedQuads::UV{uv.br, uv.bl, uv.tr, uv.tl};
    if (flippedY_) uv = TexturedQuads::UV{uv.tl, uv.tr, uv.bl, uv.br};
    const Rect whole(0, 0, rect_.size.width, rect_.size.height);
    const Rect quad = frameToNode(whole);
    quads_.addQuad(quad, uv, Color4B::WHITE);
    if (!frame_ || frame_->getPieces().empty()) return;
    for (const Rect& piece : frame_->getPieces()) {
        // The piece's place in the drawn quad, as fractions (y up), picks its coordinates.
        const Rect r = frameToNode(piece);
        // Place and coordinates are both mirrored already, so flips need no special case. With the
        // flipped 60 pixel picture at 15 to 75, its first 15 columns land at 60 to 75, giving
        // fractions 0.75 to 1, which in the swapped coordinates are the first quarter of the
        // stored picture again.
        const float fx0 = (r.getMinX() - quad.getMinX()) / quad.size.width;
        const float fx1 = (r.getMaxX() - quad.getMinX()) / quad.size.width;
        const float fy0 = (r.getMinY() - quad.getMinY()) / quad.size.height;
        const float fy1 = (r.getMaxY() - quad.getMinY()) / quad.size.height;
        pieces_.addQuad(r, TexturedQuads::subUV(uv, fx0, fy0, fx1, fy1), Color4B::WHITE);
    }
}

void Sprite::appendOpaqueRectsIn(const AffineTransform& worldToSpace, const Rect& within,
                                 std::vector<Rect>& out) const {
    // The cheap tests come first. Anything but full opacity in Alpha mode lets what lies below
    // show through, so such a sprite hides nothing.
    if (!texture_ || quads_.empty() || blend_ != BlendMode::Alpha || getDisplayedOpacity() != 255) return;
    const bool whole = !texture_->hasAlpha();
    if (!whole && (!frame_ || frame_->getOpaqueRects().empty())) return;
    const unsigned pass = CoverList::drawingPass();
    // Pass 0 is never served from the cache. Without that test, a fresh coverState_, whose pass is
    // also 0, would look up to date and report the sprite as not counting.
    if (pass == 0 || coverState_.pass != pass) {
        coverState_.pass = pass;
        coverState_.counts = isRunning() && isVisibleOnStage() && CoverList::isDrawnInPass(this);
        if (coverState_.counts) coverState_.world = getNodeToWorldTransform();
    }
    if (!coverState_.counts) return;
    // Goes from this sprite to the world and from there into the asking space. A turn or skew
    // would make the rectangles below bounding boxes, claiming area the sprite doesn't cover, so
    // those cases give nothing.
    const AffineTransform toSpace = worldToSpace.concat(coverState_.world);
    if (toSpace.b != 0 || toSpace.c != 0) return;
    const Rect drawn = toSpace.apply(getDrawnRect());
    if (drawn.getMaxX() <= within.getMinX() || drawn.getMinX() >= within.getMaxX() ||
        drawn.getMaxY() <= within.getMinY() || drawn.getMinY() >= within.getMaxY())
        return;  // nowhere over `within`
    if (whole) {
        out.push_back(drawn);
        return;
    }
    for (const Rect& r : frame_->getOpaqueRects()) out.push_back(toSpace.apply(frameToNode(r)));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!texture_) return;
    // The quads are built in white and tinted on submission, so a change of colour or opacity
    // needs no rebuild.
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    const bool upright = transform.b == 0 && transform.c == 0;
    const TexturedQuads& quads = upright && !pieces_.empty() ? pieces_ : quads_;
    if (upright && !covers_.empty()) {
        hidden_.clear();
        // The drawn rectangle and the rectangles collected are in this sprite's node space, the
        // same space as the quads they are cut from. If nothing is hidden, the normal submission
        // below is used.
        covers_.collect(*this, getDrawnRect(), hidden_);
        if (!hidden_.empty()) {
            quads.submitWithout(renderer, transform, texture_.get(), blend_, tint, hidden_);
            return;
        }
    }
    quads.submit(renderer, transform, texture_.get(), blend_, tint);
}

void Sprite::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    if (frame_ && !frame_->getName().empty()) {
        fields["frame"] = frame_->getName();
    } else if (texture_) {
        fields["file"] = texture_->getPath();
    }
}

}  // namespace pf
