#include "platform/ui/HBox.h"

namespace pf {

HBox* HBox::create() { return create(Size::ZERO); }

HBox* HBox::create(const Size& size) { return finish(new HBox(), size); }

}  // namespace pf
