#pragma once
// HBox: a Layout that stacks its widget children left to right (margins and vertical
// gravity from their LinearLayoutParameter). Game thread only.

#include "platform/ui/Layout.h"

namespace pf {

class HBox : public Layout {
public:
    static HBox* create();
    static HBox* create(const Size& size);
    bool init() override;
    std::string getDescriptionKind() const override { return "HBox"; }

protected:
    HBox() = default;
    friend CreateAccess;
};

}  // namespace pf
