/*
 * Removes the target from its parent on update, and does nothing without a target.
 */
#include "platform/actions/RemoveSelf.h"

#include "platform/base/Create.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace pf {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return pf::createWith<RemoveSelf>([&](RemoveSelf* a) {
        a->cleanup_ = cleanup;
        return true;
    });
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    if (!target_) return;
    // Cleanup stops the node's actions and may release this one, so a reference is held until the
    // call returns.
    RefPtr<RemoveSelf> keep(this);
    target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace pf
