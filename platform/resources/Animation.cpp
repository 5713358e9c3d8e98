/*
 * Builds frame animations as autoreleased objects, so a caller that keeps one must retain it.
 * Frames from a list, a picture file or the sprite frame cache all go through addSpriteFrame,
 * which leaves out null frames and raises negative delays to zero. clone copies the settings and
 * the frame list.
 */
#include "platform/resources/Animation.h"

#include "platform/base/Log.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"

namespace pf {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (frame == nullptr) return;
    // The comparison is also false for NaN, so a stored delay is zero or more and the total never
    // shrinks as frames are added.
    frames_.push_back(Frame{frame, delayUnits > 0 ? delayUnits : 0});
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (texture == nullptr) {
        log("Animation: frame picture \"%s\" cannot be loaded", file.c_str());
        return false;
    }
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    return true;
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame == nullptr) return false;
    addSpriteFrame(frame);
    return true;
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const Frame& f : frames_) total += f.delayUnits;
    return total;
}

Animation* Animation::clone() const {
    Animation* a = create();
    // Copies the list of pointers, not the pictures: both animations share the same SpriteFrame
    // objects, but adding a frame to one leaves the other's list alone.
    a->frames_ = frames_;
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

}  // namespace pf
