#pragma once
// LayerColor: a layer that draws one solid rectangle over its content size in its colour and
// displayed opacity (a full-screen dim behind a dialog, a flash, a progress bar). Game thread.

#include "platform/scene/Layer.h"

namespace pf {

class LayerColor : public Layer {
public:
    // Visible size, or the given size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create();

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "LayerColor"; }
    void addDescriptionFields(Json::Value& fields) const override;
};

}  // namespace pf
