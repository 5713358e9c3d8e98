#include "platform/ui/VBox.h"

namespace pf {

VBox* VBox::create() { return create(Size::ZERO); }

VBox* VBox::create(const Size& size) {
    VBox* box = pf::create<VBox>();
    if (box) box->setContentSize(size);
    return box;
}

bool VBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Type::VERTICAL);
    return true;
}

}  // namespace pf
