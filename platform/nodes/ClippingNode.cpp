/*
 * Clips by bracketing two passes: the stencil is drawn between beginClip and beginClipContent, the
 * children between beginClipContent and endClip. The stencil is held apart from the children, so
 * enter, exit and the transform are passed to it here.
 */
#include "platform/nodes/ClippingNode.h"

#include <json/json.h>

#include "platform/render/Renderer.h"

namespace pf {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = pf::create<ClippingNode>();
    if (node) node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // The old stencil must exit before the assignment, which may release it.
    if (stencil_ && isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    // Reverses the order of onEnter.
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentTransform);
        return;
    }
    // The stencil is given this node's full transform, while Node::visit below starts from the
    // parent's.
    AffineTransform own = parentTransform.concat(getNodeToParentTransform());
    renderer.beginClip(alphaThreshold_);
    stencil_->visit(renderer, own);
    renderer.beginClipContent(inverted_);
    Node::visit(renderer, parentTransform);
    renderer.endClip();
}

void ClippingNode::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    fields["inverted"] = inverted_;
    fields["alphaThreshold"] = alphaThreshold_;
}

}  // namespace pf
