/*
 * Maps block types to sprite-frame names through tables indexed by the type's number, so their
 * order must follow kBlockType.
 */
#include "game/model/BlockRes.h"

namespace {
// The count keeps the fish, number 4, out of the four-entry tables: it gets "" there, but a name
// from the five-entry shadow table.
const char* pick(const char* const* table, int count, kBlockType type) {
    const int t = static_cast<int>(type);
    return (t >= 0 && t < count) ? table[t] : "";
}
}  // namespace

std::string woodBlockNormalRes(kBlockType type) {
    static const char* const kNames[] = {"1x2_nor.png", "1x3_nor.png", "2x1_nor.png", "3x1_nor.png"};
    return pick(kNames, 4, type);
}

std::string getBlockPressRes(kBlockType type) {
    static const char* const kNames[] = {"1x2_click.png", "1x3_click.png", "2x1_click.png", "3x1_click.png"};
    return pick(kNames, 4, type);
}

std::string getBlockShadowRes(kBlockType type) {
    static const char* const kNames[] = {"shadow_1x2.png", "shadow_1x3.png", "shadow_2x1.png",
                                         "shadow_3x1.png", "shadow_2x1.png"};
    return pick(kNames, 5, type);
}
