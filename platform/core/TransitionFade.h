#pragma once
// TransitionFade: fades the leaving scene into a solid colour over the first half of the
// duration, then the colour out to the entering scene over the second half. Create one around
// the scene to show and hand it to Director::replaceScene (or pushScene). Game thread only.

#include "platform/base/Color.h"
#include "platform/core/TransitionScene.h"

namespace pf {

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);  // black

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    std::string getDescriptionKind() const override { return "TransitionFade"; }

    // Opacity of the colour (0..255) at this moment.
    uint8_t getFadeOpacity() const;
    const Color3B& getFadeColor() const { return color_; }

private:
    Color3B color_;
    double elapsed_ = 0;
};

}  // namespace pf
