/*
 * Makes the target visible on update, whatever the progress value; its reverse is a Hide, and
 * without a target nothing happens.
 */
#include "platform/actions/Show.h"

#include "platform/actions/Hide.h"
#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

Show* Show::create() {
    return pf::createWith<Show>([](const Show*) { return true; });
}

Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

}  // namespace pf
