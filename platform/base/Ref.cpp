/*
 * Implements the count behind shared ownership.
 */
#include "platform/base/Ref.h"

#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"

namespace pf {

Ref::~Ref() = default;

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (referenceCount_ == 0) {
        log("Ref: release of an object with no references left (ignored)");
        return;
    }
    // The object may be gone after this, so callers must hold another reference to keep using it.
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // The count stays unchanged here.
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace pf
