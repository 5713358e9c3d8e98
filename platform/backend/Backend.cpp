/*
 * Connects a backend by passing its three pointers to the Director and the AudioEngine, and
 * disconnects it by setting the same three to null.
 */
#include "platform/backend/Backend.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Director.h"

namespace pf {

void installBackend(Backend& backend) {
    Director* director = Director::getInstance();
    director->setView(backend.getView());
    director->setRenderer(backend.getRenderer());
    AudioEngine::setDevice(backend.getAudioDevice());
}

void uninstallBackend() {
    Director* director = Director::getInstance();
    director->setView(nullptr);
    director->setRenderer(nullptr);
    AudioEngine::setDevice(nullptr);
}

}  // namespace pf
