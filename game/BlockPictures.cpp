/*
 * Sends the goal type to the skin manager and any other value, unchecked, to the wood table.
 */
#include "game/BlockPictures.h"

#include "game/model/BlockRes.h"
#include "shop/SkinManager.h"

std::string getBlockNormalRes(kBlockType type) {
    if (type == kBlockGoal) return SkinManager::getInstance()->getFishNormalRes();
    return woodBlockNormalRes(type);
}
