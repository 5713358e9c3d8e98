#pragma once
// LinearBox: the one implementation of HBox and VBox, a Layout that stacks its widget
// children along one axis (margins and cross-axis gravity from their LinearLayoutParameter).
// The subclass names the axis and creates itself through LinearBox::create<Box>(size). Game thread only.

#include "platform/ui/Layout.h"

namespace pf {

class LinearBox : public Layout {
public:
    // Layout's init, then the box's axis as layout type.
    bool init() override;

protected:
    explicit LinearBox(Type axis) : axis_(axis) {}

    // A new autoreleased box of the subclass with the given size; null when init fails.
    template <typename Box>
    static Box* create(const Size& size) {
        Box* box = pf::create<Box>();
        if (box) box->setContentSize(size);
        return box;
    }

private:
    Type axis_;
};

}  // namespace pf
