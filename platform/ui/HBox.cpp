/*
 * Creates left-to-right boxes; without a size they start at zero.
 */
#include "platform/ui/HBox.h"

namespace pf {

HBox* HBox::create() {
    return create(Size::ZERO);
}

HBox* HBox::create(const Size& size) {
    return LinearBox::create<HBox>(size);
}

}  // namespace pf
