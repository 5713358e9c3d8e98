#pragma once
// SkinEffect: a skin's extra decoration of the play scene, beyond the scenery that every
// screen shows (the night skin's bobbing lamps and vignette).
//
// The play scene gets one from SkinManager::getSkinEffect() (null for skins without one),
// keeps one reference to it while the scene lives, calls create(playLayer) once when it
// builds itself and onGameOver() when a level is solved. The nodes an effect adds belong to the play
// scene; an effect never owns them. Game thread only.

#include "platform/base/Ref.h"

namespace pf {
class Node;
}

class SkinEffect : public pf::Ref {
public:
    ~SkinEffect() override = default;

    // Adds the effect's nodes to the play scene's layer.
    virtual void create(pf::Node* playLayer) = 0;
    // The level was solved: the effect winds down what should not stay on screen.
    virtual void onGameOver() = 0;
};
