/*
 * Creates autoreleased parameters with gravity; clone is overridden so that a copy made through
 * the base keeps its gravity.
 */
#include "platform/ui/LinearLayoutParameter.h"

namespace pf {

LinearLayoutParameter* LinearLayoutParameter::create() {
    auto* p = new LinearLayoutParameter();
    p->autorelease();
    return p;
}

LayoutParameter* LinearLayoutParameter::clone() const {
    LinearLayoutParameter* p = create();
    p->setMargin(margin_);
    p->setGravity(gravity_);
    return p;
}

}  // namespace pf
