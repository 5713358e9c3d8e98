#pragma once

#include <cstdint>
#include <vector>

#include "game/model/Block.h"

// One level layout: where the fish (the goal block) lies and the wooden blocks in level-file
// order. The fish is not in `blocks`; it exists only as the goal position. A plain value:
// copies are deep, equality compares the goal and the blocks position by position (order
// matters, so the same blocks listed in another order make a different layout).
struct GameState {
    uint8_t goalX = 0;
    uint8_t goalY = 0;
    std::vector<Block> blocks;

    // The fish as a block of type kBlockGoal at the goal position.
    Block goalBlock() const { return Block(kBlockGoal, goalX, goalY); }

    bool operator==(const GameState& o) const {
        return goalX == o.goalX && goalY == o.goalY && blocks == o.blocks;
    }
    bool operator!=(const GameState& o) const { return !(*this == o); }
};
