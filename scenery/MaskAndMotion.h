#pragma once
// Two small helpers shared by several screens: the endless gentle bobbing of floating things
// (the gift box, the shop's fish, the night skin's lamps) and a circular clipping mask (the
// player's avatar shown as a disc). Game thread only.

#include "platform/base/Vec2.h"

namespace pf {
class ClippingNode;
class Node;
}  // namespace pf

// Makes node swing forever between its current position and position - offset: move by
// -offset over `seconds`, then by +offset over `seconds`, repeated. Nothing for a null node.
void flutter(pf::Node* node, pf::Vec2 offset, float seconds);

// A new autoreleased clipping node whose children show only inside the disc of radius r
// centred at (r, r): its stencil is a draw node (line width 2) with one solid white circle
// of 2 x int(r) segments starting at angle 0. The disc's bounding square is (0, 0)..(2r, 2r).
pf::ClippingNode* createRoundedMaskNode(float r);
