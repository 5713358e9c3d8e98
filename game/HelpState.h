#pragma once
// HelpState: what the tutorial of the first classic level knows while it runs — the level's
// stored solution, the step being taught and the nodes that show it (an arrow running along
// the move, a translucent ghost of the block at its destination, a text bubble for the first
// two steps). The play scene owns it (only on the tutorial level) and frees it with itself;
// the nodes are children of the play layer, owned by it, created on first use. Game thread.

#include <vector>

#include "game/model/HintAction.h"

namespace pf {
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace pf

struct HelpState {
    std::vector<HintAction> actions;
    pf::Sprite* arrow = nullptr;
    pf::Sprite* ghost = nullptr;
    pf::Scale9Sprite* textPanel = nullptr;
    pf::Label* text = nullptr;
    int step = 0;
};
