#pragma once
// NightSkinEffect: the night skin's (skin 1) decoration of the play scene: two trees, four
// lamps that bob up and down with their still shadows, a dark vignette over the whole
// visible area and drifting fireflies. When the level is solved, the three lower lamps and
// their shadows fade out over 0.3 s and are removed; the top lamp, its shadow, the trees,
// the vignette and the fireflies stay.
//
// It remembers the six nodes it fades out without owning them (they belong to the play
// scene, which outlives the effect's use of them); after onGameOver it forgets them, so a
// second call does nothing. Game thread only.

#include <vector>

#include "scenery/SkinEffect.h"

namespace pf {
class Node;
}

class NightSkinEffect : public SkinEffect {
public:
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr float kBobSeconds = 3.0f;

    // A new autoreleased effect (no nodes yet).
    static NightSkinEffect* create();

    // Adds trees, lamps, shadows, vignette and fireflies to the play scene (addTo the game's
    // layer); a null game or a missing picture is logged and left out.
    void create(pf::Node* playLayer) override;
    void addTo(pf::Node* layer);
    void onGameOver() override;

    // The nodes that onGameOver fades out: the big lamp, lamps A and B, then their shadows.
    const std::vector<pf::Node*>& getFadingNodes() const { return fading_; }

private:
    NightSkinEffect() = default;

    std::vector<pf::Node*> fading_;  // non-owning
};
