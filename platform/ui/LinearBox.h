#pragma once
// LinearBox: the one implementation of HBox and VBox, a Layout that stacks its widget
// children along one axis (margins and cross-axis gravity from their LinearLayoutParameter).
// The subclass names the axis and creates itself through finish(). Game thread only.

#include "platform/ui/Layout.h"

namespace pf {

class LinearBox : public Layout {
public:
    // Layout's init, then the box's axis as layout type.
    bool init() override;

protected:
    explicit LinearBox(Type axis) : axis_(axis) {}

    // Initialises a new box, gives it its size and autoreleases it; deletes it and answers
    // null when init fails.
    template <typename Box>
    static Box* finish(Box* box, const Size& size) {
        if (!box->init()) {
            delete box;
            return nullptr;
        }
        box->setContentSize(size);
        box->autorelease();
        return box;
    }

private:
    Type axis_;
};

}  // namespace pf
