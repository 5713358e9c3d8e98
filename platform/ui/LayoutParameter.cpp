/*
 * Creates autoreleased parameters; a caller keeping one must retain it. A clone carries the
 * margins over.
 */
#include "platform/ui/LayoutParameter.h"

namespace pf {

LayoutParameter* LayoutParameter::create() {
    auto* p = new LayoutParameter();
    p->autorelease();
    return p;
}

LayoutParameter* LayoutParameter::clone() const {
    LayoutParameter* p = create();
    p->setMargin(margin_);
    return p;
}

}  // namespace pf
