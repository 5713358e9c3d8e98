#pragma once
// Button: a pressable widget with a picture per press state (normal, pressed, disabled) and
// an optional title label centred on it.
//
// Pictures come from files (LOCAL) or sprite frames (PLIST); an empty name means "none"
// (pressed and disabled fall back to the normal picture). Without nine-slice the button is
// the size of its normal picture; with setScale9Enabled(true) the pictures stretch to the
// button's content size using the cap insets. With setPressedActionEnabled the pressed
// button is shown 10% larger. Touch is enabled on creation. A picture that cannot be loaded
// is left out with a log line. Game thread only.

#include <string>

#include "platform/ui/Widget.h"

namespace pf {

class Label;
class Scale9Sprite;

class Button : public Widget {
public:
    enum class TextureResType { LOCAL, PLIST };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleFontName(const std::string& name) { titleFontName_ = name; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    // The title label (created on first use).
    Label* getTitleRenderer();

    Scale9Sprite* getRendererNormal() const { return normal_; }
    Scale9Sprite* getRendererClicked() const { return pressed_; }
    Scale9Sprite* getRendererDisabled() const { return disabled_; }

    std::string getDescriptionKind() const override { return "Button"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    Button() = default;
    friend CreateAccess;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

private:
    Scale9Sprite* loadRenderer(Scale9Sprite* old, const std::string& name, TextureResType type);
    void layoutRenderers();
    void show(Scale9Sprite* renderer);

    Scale9Sprite* normal_ = nullptr;  // children
    Scale9Sprite* pressed_ = nullptr;
    Scale9Sprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    std::string normalName_;
    bool scale9_ = false;
    bool zoomOnPress_ = false;
    bool layingOut_ = false;
    Rect capInsets_;
    float titleFontSize_ = 24;
    std::string titleFontName_;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace pf
