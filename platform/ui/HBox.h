#pragma once
// HBox: a Layout that stacks its widget children left to right (margins and vertical
// gravity from their LinearLayoutParameter); a LinearBox along the horizontal axis.
// Game thread only.

#include "platform/ui/LinearBox.h"

namespace pf {

class HBox : public LinearBox {
public:
    static HBox* create();
    static HBox* create(const Size& size);
    std::string getDescriptionKind() const override { return "HBox"; }

protected:
    HBox() : LinearBox(Type::HORIZONTAL) {}
    friend CreateAccess;
};

}  // namespace pf
