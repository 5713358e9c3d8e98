/*
 * Plays an animation by mapping the action's time to a frame index. initWithAnimation works out
 * where in a loop each frame ends, and startWithTarget remembers the sprite's frame and resets the
 * playback state. update then finds the frame for the current time and touches the sprite only
 * when the index changes, while stop may put the remembered frame back.
 */
#include "platform/actions/Animate.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/nodes/Sprite.h"

namespace pf {

Animate* Animate::create(Animation* animation) {
    return pf::createWith<Animate>(&Animate::initWithAnimation, animation);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (animation == nullptr || animation->getFrames().empty()) {
        log("Animate: no animation frames");
        return false;
    }
    animation_ = animation;
    // A loop count of 0 plays once; update applies the same rule, and the two must agree.
    float loops = float(animation->getLoops() == 0 ? 1 : animation->getLoops());
    ActionInterval::initWithDuration(animation->getDuration() * loops);
    splitTimes_.clear();
    float total = animation->getTotalDelayUnits();
    float accumulated = 0;
    size_t n = animation->getFrames().size();
    // Running sums as fractions of one loop: delay units 1, 1 and 2 give 0.25, 0.5 and 1.
    for (size_t i = 0; i < n; ++i) {
        accumulated += animation->getFrames()[i].delayUnits;
        // Frames without delay units share one loop evenly.
        splitTimes_.push_back(total > 0 ? accumulated / total : float(i + 1) / float(n));
    }
    return true;
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addSpriteFrame(it->spriteFrame, it->delayUnits);
    reversed->setDelayPerUnit(animation_->getDelayPerUnit());
    reversed->setLoops(animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite != nullptr ? sprite->getSpriteFrame() : nullptr;
    // -1 matches no index, so the first update always sets a frame.
    currentFrame_ = -1;
    executedLoops_ = 0;
}

void Animate::stop() {
    if (animation_ && animation_->getRestoreOriginalFrame() && originalFrame_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(originalFrame_.get());
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite == nullptr) return;
    unsigned int loops = animation_->getLoops() == 0 ? 1 : animation_->getLoops();
    float progress = t;
    // With 2 loops, t = 0.6 scales to 1.2, which is loop 1 at progress 0.2. At t = 1 progress
    // stays 1 instead of wrapping to 0, which would show the first frame again.
    if (t < 1) {
        float scaled = t * float(loops);
        auto loop = unsigned(std::floor(scaled));
        if (loop > executedLoops_) {
            executedLoops_ = loop;
            currentFrame_ = -1;  // a new loop starts from its first frame
        }
        progress = scaled - float(loop);
    }
    const auto& frames = animation_->getFrames();
    // The last frame is the fallback when progress lies below no split, as at t = 1.
    int index = int(frames.size()) - 1;
    for (size_t i = 0; i < splitTimes_.size(); ++i) {
        if (progress < splitTimes_[i]) {
            index = int(i);
            break;
        }
    }
    if (index != currentFrame_) {
        currentFrame_ = index;
        sprite->setSpriteFrame(frames[size_t(index)].spriteFrame.get());
    }
}

}  // namespace pf
