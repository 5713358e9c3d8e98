#pragma once
// TransitionScene: a scene that runs for a while between the scene it leaves (out) and the
// scene it leads to (in), then puts the in-scene in its place on the Director's stack.
// Both scenes are running during the transition (their timers and actions go on) but get no
// input. Subclasses decide what is drawn (`visit`) and call `finish()` when done.
// Retains the in-scene; the Director hands it the out-scene when it starts. Game thread only.

#include "platform/base/RefPtr.h"
#include "platform/scene/Scene.h"

namespace pf {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Called by the Director when the transition becomes the running scene.
    void start(Scene* outScene);
    // Ends the transition now (the Director swaps the in-scene in).
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    std::string getDescriptionKind() const override { return "TransitionScene"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    bool finished_ = false;
};

}  // namespace pf
