#pragma once
// FishSkinWidget: one fish's row in the shop, the list's width x 150. The fish bobbing on
// the left over its shadow; in the Chinese versions its name; its status ("Classic" for fish
// 0, the price with the coin icon while locked, else "Purchased"); and on the right its
// button: selected for the current fish, buy while locked, else unselected. Pressing the
// button calls the click handler with the fish's index; updateState rebuilds status and
// button after a purchase or a choice.
// A layout (touch passes to its list); owned by its list. Game thread only.

#include <functional>
#include <string>

#include "platform/ui/Layout.h"

namespace pf {
class Button;
class Label;
class Sprite;
}  // namespace pf

class FishSkinWidget : public pf::Layout {
public:
    using ClickHandler = std::function<void(int fish)>;
    static constexpr float kHeight = 150;

    // A row as wide as the visible area; null when the fish's picture is missing.
    static FishSkinWidget* create(int fish);
    bool init(int fish);
    using pf::Layout::init;

    void setClickHandler(ClickHandler handler) { onClick_ = std::move(handler); }
    // Removes the price icon, the status and the button and builds them again.
    void updateState();

    int getFish() const { return fish_; }
    pf::Sprite* getFishPicture() const { return picture_; }
    pf::Sprite* getPriceIcon() const { return priceIcon_; }
    pf::Label* getStatus() const { return status_; }
    pf::Button* getButton() const { return button_; }

    std::string getDescriptionKind() const override { return "FishSkinWidget"; }

protected:
    FishSkinWidget() = default;
    friend pf::CreateAccess;

private:
    int fish_ = 0;
    ClickHandler onClick_;
    pf::Sprite* picture_ = nullptr;    // child
    pf::Sprite* priceIcon_ = nullptr;  // child, or none
    pf::Label* status_ = nullptr;      // child
    pf::Button* button_ = nullptr;     // child
};
