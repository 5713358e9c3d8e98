/*
 * Builds autoreleased frames around a texture, with one factory that the file-based creation and
 * cloning both go through. Shape rectangles are attached afterwards and are clipped against the
 * rectangle the frame was created with.
 */
#include "platform/resources/SpriteFrame.h"

#include "platform/base/Log.h"
#include "platform/resources/TextureCache.h"

namespace pf {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (texture == nullptr) {
        log("SpriteFrame: no texture");
        return nullptr;
    }
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // Both sides must be positive; an original of 0 x 40 is replaced as a whole by the rect's
    // size.
    frame->originalSize_ = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture == nullptr ? nullptr : createWithTexture(texture, rect);
}

void SpriteFrame::setShape(std::vector<Rect> pieces, std::vector<Rect> opaqueRects) {
    // Bounds start at zero because shapes are relative to the frame, not the texture. In a 10 x 10
    // frame, a piece at (8, 8) sized 5 x 5 becomes 2 x 2.
    const Rect bounds(0, 0, rect_.size.width, rect_.size.height);
    auto clip = [&bounds](std::vector<Rect>& rects) {
        std::vector<Rect> kept;
        for (const Rect& r : rects) {
            const Rect c = r.intersection(bounds);
            if (c.size.width > 0 && c.size.height > 0) kept.push_back(c);
        }
        rects.swap(kept);
    };
    clip(pieces);
    clip(opaqueRects);
    pieces_ = std::move(pieces);
    opaqueRects_ = std::move(opaqueRects);
}

// The copy shares the texture. Its shape lists are assigned directly, as setShape() has already
// clipped them to the same rect.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
    if (copy != nullptr) {
        copy->name_ = name_;
        copy->pieces_ = pieces_;
        copy->opaqueRects_ = opaqueRects_;
    }
    return copy;
}

}  // namespace pf
