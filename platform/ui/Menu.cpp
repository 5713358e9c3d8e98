/*
 * Lays items out around the centre of the visible area and runs the press cycle of one finger at a
 * time. onTouchBegan stores the item, the touch id and a tracking flag, and the later handlers
 * check the id and flag before acting. A release, a cancel and onExit reset all three, so the next
 * press starts clean.
 */
#include "platform/ui/Menu.h"

#include <json/json.h>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"

namespace pf {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return pf::createWith<Menu>(&Menu::initWithArray, items);
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    // With the anchor ignored, the position names the menu's origin: a visible area of 800 by 600
    // at 0, 0 puts it at 400, 300.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(visible);
    setPosition(origin + Vec2(visible.width / 2, visible.height / 2));

    int z = 0;
    for (MenuItem* item : items) {
        if (item != nullptr) addChild(item, z++);
    }

    // Running init again on the same menu must not register a second listener.
    if (listener_ == nullptr) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    }
    return true;
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    if (touch == nullptr) return nullptr;
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Children are tried from last to first. The hit test runs in the item's own space, so its
    // rectangle starts at 0, 0 wherever the item is placed.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (tracking_ || !enabled_ || !isVisibleOnStage()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (item == nullptr) return false;
    selectedItem_ = item;
    tracking_ = true;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    MenuItem* current = getItemForTouch(touch);
    // Covers staying on one item and staying off all of them (both null).
    if (current == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    // The callback may remove this menu, so the menu and the item are held, and the tracking state
    // is cleared before activate runs.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = selectedItem_;
    selectedItem_ = nullptr;
    tracking_ = false;
    trackedTouch_ = -1;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    tracking_ = false;
    trackedTouch_ = -1;
}

// Without this reset, a menu that left the stage in mid-press could keep tracking_ set, and
// onTouchBegan would then refuse new presses.
void Menu::onExit() {
    if (tracking_) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        tracking_ = false;
        trackedTouch_ = -1;
    }
    Layer::onExit();
}

// The sum starts at minus one padding because the loop adds one per child. Two items 40 high with
// padding 5 give 85, so their centres land at 22.5 and -22.5. The placement assumes centred anchor
// points.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

// Same sum along x, from the left edge: widths 40 and 60 with padding 5 give 105, so the centres
// are at -32.5 and 22.5.
void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::addDescriptionFields(Json::Value& fields) const {
    Layer::addDescriptionFields(fields);
    fields["enabled"] = enabled_;
}

}  // namespace pf
