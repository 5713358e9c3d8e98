/*
 * Both factories build through LinearBox; the shorter one starts at zero size.
 */
#include "platform/ui/VBox.h"

namespace pf {

VBox* VBox::create() {
    return create(Size::ZERO);
}

VBox* VBox::create(const Size& size) {
    return LinearBox::create<VBox>(size);
}

}  // namespace pf
