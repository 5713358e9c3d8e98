/*
 * Derives a piece's footprint from its type alone; a side that no case names is 1 cell long.
 */
#include "game/model/Block.h"

int Block::width() const {
    switch (type) {
        case kBlock2x1:
        case kBlockGoal:
            return 2;
        case kBlock3x1:
            return 3;
        default:
            return 1;
    }
}

int Block::height() const {
    switch (type) {
        case kBlock1x2:
            return 2;
        case kBlock1x3:
            return 3;
        default:
            return 1;
    }
}
