/*
 * Clears the target's visible flag in update whatever t is, and does nothing without a target;
 * reverse yields a Show.
 */
#include "platform/actions/Hide.h"

#include "platform/actions/Show.h"
#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

Hide* Hide::create() {
    return pf::createWith<Hide>([](const Hide*) { return true; });
}

Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace pf
