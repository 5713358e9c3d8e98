#pragma once
// Scene: the root of a tree that the Director runs. Its content size is the visible size
// at creation; it sits at the origin. Exactly one scene runs at a time (a transition scene
// runs while it fades from one to another). Create with `create()`, or with
// `createHolding(content)` for a screen's scene: a new scene whose only child is that content
// (z-order 0, no tag), or null when the content is null, so that a screen's `createScene` can
// pass on the result of its layer's `create()` as it is. Game thread only.

#include "platform/scene/Node.h"

namespace pf {

class Scene : public Node {
public:
    static Scene* create();
    static Scene* createHolding(Node* content);
    bool init() override;
    std::string getDescriptionKind() const override { return "Scene"; }
};

}  // namespace pf
