/*
 * Builds a looping move from platform actions and a circular clipping stencil from a draw node,
 * keeping no state of its own.
 */
#include "scenery/MaskAndMotion.h"

#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/DrawNode.h"

void flutter(pf::Node* node, pf::Vec2 offset, float seconds) {
    if (node == nullptr) return;
    // Both moves are relative and opposite, so every cycle ends where it began.
    auto* down = pf::MoveBy::create(seconds, pf::Vec2(-offset.x, -offset.y));
    auto* back = pf::MoveBy::create(seconds, offset);
    node->runAction(pf::RepeatForever::create(pf::Sequence::create(down, back)));
}

pf::ClippingNode* createRoundedMaskNode(float r) {
    pf::DrawNode* disc = pf::DrawNode::create(2);
    // A radius of 40.5 gives 80 segments; below 1 it gives 0 and the stencil stays empty.
    const unsigned int segments = r > 0 ? 2u * static_cast<unsigned int>(r) : 0u;
    if (segments > 0) disc->drawSolidCircle(pf::Vec2(r, r), r, 0, segments, pf::Color4F(1, 1, 1, 1));
    return pf::ClippingNode::create(disc);
}
