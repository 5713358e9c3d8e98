#pragma once
// ListView: a scroll view that stacks its items — top to bottom (vertical, the default) or
// left to right — with a fixed gap between them, and sizes its inner container to fit them
// (never smaller than the view). Across the stacking direction items are placed by the
// list's gravity. Items are widgets owned by the inner container.
//
// Layout is lazy (the next visit, or any getter of the container); after a relayout the
// container keeps its distance from the top, so a new list shows its first items.
// Game thread only.

#include <vector>

#include "platform/ui/ScrollView.h"

namespace pf {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    // The item at index, or null.
    Widget* getItem(size_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    // The item's index, or −1.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }

    void setDirection(Direction direction) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void doLayout() override;
    std::string getDescriptionKind() const override { return "ListView"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    ListView() = default;
    friend CreateAccess;

private:
    std::vector<Widget*> items_;  // children of the inner container
    float itemsMargin_ = 0;
    Gravity gravity_ = Gravity::LEFT;
};

}  // namespace pf
