#pragma once
// The scenery of the ten skins: the stones, plants, lanterns or palace ornaments laid around
// the edges of every screen that shows the skin's background (title, level chooser, play
// scene, shop), the weather particles, and the ripple bursts on the water.
//
// Sprites come from frame names of the sprite-frame cache, which holds the current skin's
// sheet beside the common sheets. The builders choose by SkinManager::getSkinIndex(), so a
// skin on trial shows its own scenery. Everything is placed once, in design units measured
// from the bottom-left corner of the visible area; nothing here reacts to touches.
//
// Two layout frames place the pieces (W, H = the visible size):
//   edge layout: L = -125 and R = W + 125 when W < 1000, else L = 0 and R = W;
//   box layout:  a 1000 x 1624 box centred on the screen, lower-left corner (ox, oy).
//
// Game thread only. The nodes belong to the scene graph (to `parent` or its parent).

#include "platform/base/Vec2.h"

#include <vector>

namespace pf {
class CoverList;
class Node;
class Sprite;
}  // namespace pf

// The edge and box layout frames of the current visible area, in visible-area coordinates
// (add the visible origin for node positions).
struct SceneryLayout {
    float left = 0;       // L
    float right = 0;      // R
    float boxLeft = 0;    // ox
    float boxBottom = 0;  // oy
    static constexpr float kBoxWidth = 1000;
    static constexpr float kBoxHeight = 1624;

    static SceneryLayout current();
};

// Adds the current skin's scenery to `parent` (the node a screen adds to itself at z 10) and,
// for every skin but 7, a Ripple at z 9. Particle systems and the ripple go to `parent`'s
// parent when `parent` cannot hold them. Does nothing for a null parent.
void createSkinDecors(pf::Node* parent);
// The scenery of skins 0 and 1 (lotus), 2 (stones and the top tree) and 9 (palace corners).
void createLotus(pf::Node* parent);
void createStones(pf::Node* parent);
void createPalaceDecors(pf::Node* parent);

// The sprites among node's children in the order they are drawn (by z, then as added).
std::vector<pf::Sprite*> spritesInDrawingOrder(const pf::Node* node);
// Lets what is drawn first leave out what the opaque parts of what is drawn later hide:
// every sprite of `order` (in drawing order) covers `background` (the cover list of what is
// drawn under all of them, or null) and the sprites before it.
void coverInDrawingOrder(const std::vector<pf::Sprite*>& order, pf::CoverList* background);
// The same for a screen's scenery node (filled by createSkinDecors) over its background.
void coverBehindScenery(const pf::Node* decors, pf::CoverList* background);

// Gives the skin catalogue (SkinManager::getSkinEffect) the makers of the skins' play-scene
// effects: the night skin's (skin 1). The play scene calls it before it asks for its effect;
// calling it again changes nothing.
void registerSkinEffects();

// The play scene's own falling particles, added to the play scene's layer at z 11: petals
// for skin 2, leaves for skin 3, snow for skin 4; nothing for the other skins or a null layer.
void createSkinGameEffect(pf::Node* playLayer);
