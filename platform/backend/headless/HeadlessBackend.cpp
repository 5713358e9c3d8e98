/*
 * Each step hands dt unchanged to the shared Director's main loop.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Director.h"

namespace pf {

void HeadlessBackend::step(float dt) {
    Director::getInstance()->mainLoop(dt);
}

}  // namespace pf
