/*
 * Builds frames that describe a rectangle of a texture. Creation from a picture file and cloning
 * both go through createWithTexture, so its defaults apply to them, and a clone shares the texture
 * instead of copying pixels.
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
    // Both sides must be positive or the pair is replaced: an original of 0x40 with a 30x20 rect
    // gives 30x20, not 30x40.
    frame->originalSize_ = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture == nullptr ? nullptr : createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
    if (copy != nullptr) copy->name_ = name_;
    return copy;
}

}  // namespace pf
