/*
 * Keeps an ordered list of items beside the scroll view's inner container and stacks them there
 * along the scroll direction. The order in items_, not the child order, decides each item's place.
 * Inserting or removing an item, or changing the spacing, gravity or direction, asks for a layout;
 * doLayout then drops items that left the container, sums the lengths, sizes the container and
 * sets the positions. Gravity and spacing belong to the whole list: the items' own layout
 * parameters aren't read here.
 */
#include "platform/ui/ListView.h"

#include <json/json.h>

#include <algorithm>

#include "platform/base/Log.h"

namespace pf {

ListView* ListView::create() {
    return pf::create<ListView>();
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setDirection(Direction direction) {
    // Asking for either of these turns a horizontal list vertical as well.
    if (direction == Direction::BOTH || direction == Direction::NONE) {
        log("ListView: only vertical or horizontal lists; keeping vertical");
        direction = Direction::VERTICAL;
    }
    ScrollView::setDirection(direction);
    requestDoLayout();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (item == nullptr) return;
    if (item->getParent() != nullptr) {
        log("ListView: item already has a parent; ignored");
        return;
    }
    // An index past the end appends: 9 in a list of three becomes 3.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + long(index), item);
    addChild(item);
    requestDoLayout();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    // Fetched before the erase, which moves the following items down one index.
    Widget* item = items_[index];
    items_.erase(items_.begin() + long(index));
    removeChild(item, true);
    requestDoLayout();
}

void ListView::removeLastItem() {
    // The test keeps size() - 1 from wrapping round on an empty list.
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    items_.clear();
    getInnerContainer()->removeAllChildrenWithCleanup(true);
    requestDoLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    // Keeps the list in step when the children are removed through the general node call.
    items_.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

Widget* ListView::getItem(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : long(it - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    requestDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    requestDoLayout();
}

void ListView::doLayout() {
    // Items removed behind the list's back (removeFromParent) are forgotten.
    Layout* inner = getInnerContainer();
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [inner](Widget* w) { return w->getParent() != inner; }),
        items_.end());
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    float total = 0;
    // Scaled lengths, with a gap only between items: three of 30 with a margin of 10 make 90 + 20
    // = 110.
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size s = items_[i]->getContentSize();
        total += vertical ? s.height * items_[i]->getScaleY() : s.width * items_[i]->getScaleX();
        if (i > 0) total += itemsMargin_;
    }
    const Size view = getContentSize();
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back because the positions must fit the size the container really has, not the one
    // asked for.
    const Size in = inner->getContentSize();

    // In a container 110 high, three items of 30 with margin 10 cover 80 to 110, 40 to 70 and 0 to
    // 30.
    float cursor = vertical ? in.height : 0;
    for (Widget* item : items_) {
        const Size s(item->getContentSize().width * item->getScaleX(),
                     item->getContentSize().height * item->getScaleY());
        const Vec2 ap = item->getAnchorPoint();
        float x, y;
        if (vertical) {
            y = cursor - (1 - ap.y) * s.height;
            switch (gravity_) {
                case Gravity::RIGHT:
                    x = in.width - (1 - ap.x) * s.width;
                    break;
                case Gravity::CENTER_HORIZONTAL:
                    x = in.width / 2 - s.width * (0.5f - ap.x);
                    break;
                default:
                    x = ap.x * s.width;
                    break;
            }
            cursor -= s.height + itemsMargin_;
        } else {
            x = cursor + ap.x * s.width;
            switch (gravity_) {
                case Gravity::BOTTOM:
                    y = ap.y * s.height;
                    break;
                case Gravity::CENTER_VERTICAL:
                    y = in.height / 2 - s.height * (0.5f - ap.y);
                    break;
                default:
                    y = in.height - (1 - ap.y) * s.height;
                    break;
            }
            cursor += s.width + itemsMargin_;
        }
        item->setPosition(x, y);
    }
    // Runs last because it clears the dirty flag, dropping any request raised by the resizing
    // above.
    Layout::doLayout();
}

void ListView::addDescriptionFields(Json::Value& fields) const {
    ScrollView::addDescriptionFields(fields);
    fields["items"] = Json::UInt64(items_.size());
}

}  // namespace pf
