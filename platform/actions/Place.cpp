/*
 * Sets the target's position to the stored one on update, whatever the progress value; without a
 * target it does nothing.
 */
#include "platform/actions/Place.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

Place* Place::create(const Vec2& position) {
    return pf::createWith<Place>([&](Place* a) {
        a->position_ = position;
        return true;
    });
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace pf
