#pragma once

#include <string>

#include "game/model/Block.h"

// Sprite-frame names of the block pictures. The fish's resting picture depends on the
// selected fish, which the game's skin catalogue knows; the game layer's getBlockNormalRes
// answers type kBlockGoal itself and asks woodBlockNormalRes for the rest.

// Resting picture of the wooden blocks: "1x2_nor.png" ... "3x1_nor.png"; "" for the fish
// and for values outside the table.
std::string woodBlockNormalRes(kBlockType type);

// Picture of a block while held: "1x2_click.png" ... "3x1_click.png"; "" for the fish (it
// shows its held state with an overlay) and for values outside the table.
std::string getBlockPressRes(kBlockType type);

// Shadow picture: "shadow_1x2.png" ... "shadow_3x1.png"; the fish shares "shadow_2x1.png";
// "" outside the table.
std::string getBlockShadowRes(kBlockType type);
