#include "platform/ui/HBox.h"

namespace pf {

HBox* HBox::create() { return create(Size::ZERO); }

HBox* HBox::create(const Size& size) {
    auto* box = new HBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->setContentSize(size);
    box->autorelease();
    return box;
}

bool HBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Type::HORIZONTAL);
    return true;
}

}  // namespace pf
