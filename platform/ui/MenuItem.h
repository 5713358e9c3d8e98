#pragma once
// MenuItem: one pressable entry of a Menu — a node with a tag, a callback that receives the
// item itself, an enabled flag and a selected (pressed) state. The Menu decides when an item
// is selected, unselected and activated; activate() calls the callback only when enabled.
// Subclasses show the states (MenuItemSprite, MenuItemImage, MenuItemLabel). Anchor point:
// the centre. The callback may remove the item or its menu: the item stays alive until the
// callback returns. Game thread only.

#include <functional>

#include "platform/scene/Node.h"

namespace pf {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    std::string getDescriptionKind() const override { return "MenuItem"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    MenuItem() = default;
    friend CreateAccess;

    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace pf
