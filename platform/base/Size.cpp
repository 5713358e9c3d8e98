#include "platform/base/Size.h"

namespace pf {

const Size Size::ZERO(0, 0);

}  // namespace pf
