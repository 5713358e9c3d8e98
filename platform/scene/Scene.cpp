#include "platform/scene/Scene.h"

#include "platform/core/Director.h"

namespace pf {

Scene* Scene::create() {
    return pf::create<Scene>();
}

Scene* Scene::createHolding(Node* content) {
    if (content == nullptr) return nullptr;
    Scene* scene = create();
    scene->addChild(content);
    return scene;
}

bool Scene::init() {
    // Position names the lower-left corner; scale and rotation act around the centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace pf
