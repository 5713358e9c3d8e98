#pragma once
// Scene: the root of a tree that the Director runs. Its content size is the visible size
// at creation; it sits at the origin. Exactly one scene runs at a time (a transition scene
// runs while it fades from one to another). Create with `create()`; game thread only.

#include "platform/scene/Node.h"

namespace pf {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescriptionKind() const override { return "Scene"; }
};

}  // namespace pf
