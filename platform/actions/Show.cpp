#include "platform/actions/Show.h"

#include "platform/actions/ActionUtil.h"
#include "platform/actions/Hide.h"
#include "platform/scene/Node.h"

namespace pf {

Show* Show::create() {
    return action_util::make<Show>([](const Show*) { return true; });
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
