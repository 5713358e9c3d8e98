#pragma once
// VBox: a Layout that stacks its widget children top to bottom (margins and horizontal
// gravity from their LinearLayoutParameter); a LinearBox along the vertical axis.
// Game thread only.

#include "platform/ui/LinearBox.h"

namespace pf {

class VBox : public LinearBox {
public:
    static VBox* create();
    static VBox* create(const Size& size);
    std::string getDescriptionKind() const override { return "VBox"; }

protected:
    VBox() : LinearBox(Type::VERTICAL) {}
    friend CreateAccess;
};

}  // namespace pf
