#pragma once
// ClippingNode: shows its children only where its stencil node draws (or only outside it,
// when inverted). The stencil is any node (a DrawNode shape, a sprite); it is drawn in the
// clipping node's space but never shown. With an alpha threshold below 1, stencil pixels
// whose alpha does not exceed the threshold do not count (a sprite's transparent corners).
// Clipping nodes nest: the inner clip applies within the outer one.
//
// Without a stencil (or with an invisible one) nothing is shown, unless inverted (then
// everything is). The clipping node retains its stencil and passes enter/exit on to it, so
// the stencil's actions run while the clipping node is on stage. Game thread only.

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace pf {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // 0..1; 1 (the default) lets every stencil pixel count.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onExit() override;
    std::string getDescriptionKind() const override { return "ClippingNode"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    ClippingNode() = default;
    friend CreateAccess;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace pf
