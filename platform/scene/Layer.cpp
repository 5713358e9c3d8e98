#include "platform/scene/Layer.h"

#include "platform/core/Director.h"

namespace pf {

Layer* Layer::create() {
    return pf::create<Layer>();
}

bool Layer::init() {
    // Position names the lower-left corner; scale and rotation act around the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace pf
