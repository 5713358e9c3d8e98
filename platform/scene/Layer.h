#pragma once
// Layer: a full-screen grouping node (content size = the visible size at creation, lower-left
// corner at the origin). Screens and dialogs derive from it and register their own listeners.

#include "platform/scene/Node.h"

namespace pf {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescriptionKind() const override { return "Layer"; }
};

}  // namespace pf
