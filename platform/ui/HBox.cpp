#include "platform/ui/HBox.h"

namespace pf {

HBox* HBox::create() { return create(Size::ZERO); }

HBox* HBox::create(const Size& size) {
    HBox* box = pf::create<HBox>();
    if (box) box->setContentSize(size);
    return box;
}

bool HBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Type::HORIZONTAL);
    return true;
}

}  // namespace pf
