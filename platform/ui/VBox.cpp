#include "platform/ui/VBox.h"

namespace pf {

VBox* VBox::create() { return create(Size::ZERO); }

VBox* VBox::create(const Size& size) {
    auto* box = new VBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->setContentSize(size);
    box->autorelease();
    return box;
}

bool VBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(Type::VERTICAL);
    return true;
}

}  // namespace pf
