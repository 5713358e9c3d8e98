#pragma once
// CoinsMenuItem: a menu item that shows the coin balance, and follows it while it is in a
// scene. The pictures are "btn/coins_nor.png" / "btn/coins_click.png" cut at (110, 30, 5, 4)
// and stretched to max(225, label width + 144) x 64, the width fixed when it is built; the
// balance (system font 36) is the child with tag 100 at the centre. Pressing it calls the
// callback. It registers as a coin listener of IapManager when it enters the scene (showing
// the balance of that moment) and removes itself when it leaves. Owned by its menu; game
// thread only.

#include <string>

#include "platform/ui/MenuItemSprite.h"
#include "shop/CoinsListener.h"

namespace pf {
class Label;
}

class CoinsMenuItem : public pf::MenuItemSprite, public CoinsListener {
public:
    // Null when the pictures are missing.
    static CoinsMenuItem* create(const pf::MenuItem::Callback& onClick);
    bool init(const pf::MenuItem::Callback& onClick);
    using pf::MenuItemSprite::init;
    ~CoinsMenuItem() override;

    // The label shows coins in decimal; the item keeps its width.
    void onCoinsChanged(int coins) override;
    pf::Label* getLabel() const { return label_; }

    void onEnter() override;
    void onExit() override;
    std::string getDescriptionKind() const override { return "CoinsMenuItem"; }

    static constexpr int kLabelTag = 100;
    static constexpr float kMinWidth = 225;
    static constexpr float kHeight = 64;

protected:
    CoinsMenuItem() = default;
    friend pf::CreateAccess;

    pf::Label* label_ = nullptr;  // child, tag 100
};
