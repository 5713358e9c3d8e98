#include "platform/base/Rect.h"

namespace pf {

const Rect Rect::ZERO(0, 0, 0, 0);

}  // namespace pf
