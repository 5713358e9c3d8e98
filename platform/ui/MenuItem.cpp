/*
 * Keeps the enabled and selected flags and runs the callback; the two flags are independent here,
 * and subclasses override the setters to change the look.
 */
#include "platform/ui/MenuItem.h"

#include <json/json.h>

#include "platform/base/RefPtr.h"

namespace pf {

MenuItem* MenuItem::create() {
    return create(Callback());
}

MenuItem* MenuItem::create(const Callback& callback) {
    return pf::createWith<MenuItem>(&MenuItem::initWithCallback, callback);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    callback_ = callback;
    return true;
}

// Does nothing when disabled or without a callback. The extra reference keeps this object valid if
// the callback drops the last other one.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;  // the callback may replace itself
    callback(this);
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    fields["enabled"] = enabled_;
    fields["selected"] = selected_;
}

}  // namespace pf
