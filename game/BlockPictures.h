#pragma once
// The resting picture of a block: the sprite-frame names of the wooden blocks come from the
// board model; the fish (kBlockGoal) shows the image file of the selected fish, which the
// skin catalogue knows. Game thread only.

#include <string>

#include "game/model/Block.h"

// "1x2_nor.png" … "3x1_nor.png" for types 0-3; the selected fish's image ("res/T<n>.png")
// for kBlockGoal; "" for values outside the table.
std::string getBlockNormalRes(kBlockType type);
