#pragma once
// Animation: the description of a frame animation — sprite frames, each shown for its own
// number of delay units, the seconds per unit, and how many times it loops. Run it on a
// sprite with the Animate action. Retains its frames. Game thread only.

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/resources/SpriteFrame.h"

namespace pf {

class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1;
    };

    static Animation* create();
    // Each frame shown for `delayPerUnit` seconds; null frames are left out.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // A whole picture file as a frame; false (and a log line) when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& file);
    // A frame of the SpriteFrameCache; false (and a log line) when there is none.
    bool addSpriteFrameWithName(const std::string& name);

    const std::vector<Frame>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    unsigned int getLoops() const { return loops_; }
    // Whether the sprite gets its original frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    float getTotalDelayUnits() const;
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    Animation* clone() const;

private:
    Animation() = default;

    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace pf
