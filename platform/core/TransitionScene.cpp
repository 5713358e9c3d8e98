/*
 * Holds the two scenes of a transition and reports its end to the Director. The Director calls
 * start() with the leaving scene, onEnter() brings the entering scene to life beside it, and
 * finish() hands control back.
 */
#include "platform/core/TransitionScene.h"

#include <json/json.h>

#include "platform/core/Director.h"
#include "platform/core/SceneDump.h"

namespace pf {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    // Negative durations become 0.
    duration_ = duration > 0 ? duration : 0;
    inScene_ = inScene;
    return true;
}

void TransitionScene::start(Scene* outScene) {
    outScene_ = outScene;
    finished_ = false;
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before the call, so a repeated or nested finish() cannot notify the Director twice.
    finished_ = true;
    Director::getInstance()->transitionFinished(this);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (inScene_) inScene_->onEnter();
}

void TransitionScene::onExit() {
    // The in- and out-scenes are the Director's to exit: only this node leaves.
    Scene::onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Releases the leaving scene; the reference to the entering scene stays.
    outScene_ = nullptr;
}

void TransitionScene::addDescriptionFields(Json::Value& fields) const {
    fields["duration"] = duration_;
    if (inScene_) SceneDump::dumpNode(inScene_.get(), fields["inScene"]);
    if (outScene_) SceneDump::dumpNode(outScene_.get(), fields["outScene"]);
}

}  // namespace pf
