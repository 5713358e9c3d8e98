#pragma once
// VBox: a Layout that stacks its widget children top to bottom (margins and horizontal
// gravity from their LinearLayoutParameter). Game thread only.

#include "platform/ui/Layout.h"

namespace pf {

class VBox : public Layout {
public:
    static VBox* create();
    static VBox* create(const Size& size);
    bool init() override;
    std::string getDescriptionKind() const override { return "VBox"; }

protected:
    VBox() = default;
    friend CreateAccess;
};

}  // namespace pf
