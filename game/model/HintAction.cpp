/*
 * Packs, reverses and measures one-byte moves.
 */
#include "game/model/HintAction.h"

#include "game/model/Block.h"

HintAction makeHintAction(int block, kMoveDirection direction, int distance) {
    if (distance < 1) distance = 1;
    if (distance > 4) distance = 4;
    // Block 15 moving right by 3 packs as 15 + (1 << 4) + (2 << 6) = 159.
    return static_cast<HintAction>((block & 0x0F) | ((static_cast<int>(direction) & 0x03) << 4) |
                                   ((distance - 1) << 6));
}

HintAction reverseHintAction(HintAction a) {
    // Indexed by the direction's number, so the entries must keep the order of kMoveDirection:
    // left, right, up, down.
    static const kMoveDirection kOpposite[4] = {kMoveRight, kMoveLeft, kMoveDown, kMoveUp};
    return makeHintAction(hintBlock(a), kOpposite[hintDirection(a)], hintDistance(a));
}

BoardPoint getMoveOffset(HintAction a) {
    const float d = static_cast<float>(kCellSize * hintDistance(a));
    switch (hintDirection(a)) {
        case kMoveLeft:
            return {-d, 0};
        case kMoveRight:
            return {d, 0};
        case kMoveUp:
            return {0, d};
        case kMoveDown:
        default:
            return {0, -d};
    }
}
