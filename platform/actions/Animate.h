#pragma once
// Animate: the action that plays an Animation on a Sprite — over loops × one loop's
// duration, it shows each frame for its share of the time (by delay units). Running it on a
// node that is not a sprite does nothing. With the animation's restore flag the sprite gets
// back the frame it had when the action started. Retains its Animation. Game thread only.

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"
#include "platform/resources/Animation.h"

namespace pf {

class Animate : public ActionInterval {
public:
    // Null for a null animation or one without frames.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, or −1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Animation> animation_;
    std::vector<float> splitTimes_;  // end of each frame, as a fraction of one loop
    RefPtr<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
    unsigned int executedLoops_ = 0;
};

}  // namespace pf
