#pragma once
// Menu: a layer that holds MenuItems and turns touches into item presses.
//
// Placement: like every menu, it covers the visible size and its own origin sits at the
// centre of the visible area (the position names that origin: items are placed relative to
// the screen centre unless the menu is moved).
//
// Touches: a one-by-one listener that swallows the touches it claims. A touch that begins on
// an enabled, visible item claims it and selects the item; while the finger moves, the item
// under it is selected (sliding off unselects, sliding onto another item selects that one);
// a release activates the selected item, if any. A cancelled touch only unselects. One item
// is tracked at a time; other fingers are ignored while it is. A disabled menu claims
// nothing. Subclasses may override the four touch handlers (e.g. to claim every touch).
// Game thread only.

#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/scene/Layer.h"
#include "platform/ui/MenuItem.h"

namespace pf {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <typename... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Stacks the items top to bottom (left to right) around the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The enabled, visible item under the touch, front-most first, or null.
    MenuItem* getItemForTouch(const Touch* touch) const;
    // The item being pressed, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    bool isTrackingTouch() const { return tracking_; }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

    void onExit() override;
    std::string getDescriptionKind() const override { return "Menu"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    Menu() = default;
    friend CreateAccess;

private:
    RefPtr<MenuItem> selectedItem_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // registered with the dispatcher
    bool enabled_ = true;
    bool tracking_ = false;
    int trackedTouch_ = -1;
};

}  // namespace pf
