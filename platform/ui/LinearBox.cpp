/*
 * Applies the subclass's axis as layout type once Layout::init has succeeded.
 */
#include "platform/ui/LinearBox.h"

namespace pf {

bool LinearBox::init() {
    if (!Layout::init()) return false;
    setLayoutType(axis_);
    return true;
}

}  // namespace pf
