#pragma once
// Director: the one game loop. It owns the Scheduler, the ActionManager and the
// EventDispatcher, holds the scene stack, and draws the running scene through the backend's
// Renderer onto its View (both owned by the backend, installed with setView/setRenderer).
//
// One frame, `mainLoop(dt)`:
//   1. input: the view polls and dispatches touches and keys; the AudioEngine is told that dt
//      has passed (the headless device ends the sounds that have played to their end);
//   2. the functions other threads queued with performFunctionInGameThread;
//   3. unless paused: update functions and timers (Scheduler), then actions;
//   4. a scene change asked for since the last frame takes effect (the old scene exits and,
//      unless it stays on the stack under a pushed one, is cleaned up; the new one enters);
//   5. drawing: beginFrame, visit of the running scene, endFrame, present; when the view's
//      viewport is only part of the frame (frame shape limits), the backdrop node is drawn
//      first over the whole frame (in the design units of View::getFrameDesignRect), then the
//      drawing narrows to the viewport for the scene;
//   6. the autorelease pool is drained.
// While the animation is stopped (stopAnimation, e.g. in the background) mainLoop does nothing.
//
// Scene changes (run, replace, push, pop) update the stack at once and switch the running
// scene in step 4 of the next frame; the last request of a frame wins. A TransitionScene
// passed to replace/push runs first and puts its target in its place when it ends; a new
// change during a transition ends that transition at once. Game thread only.

#include <memory>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Size.h"
#include "platform/base/Vec2.h"
#include "platform/core/View.h"

namespace pf {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
public:
    static Director* getInstance();

    // --- scenes ---------------------------------------------------------------------
    // The first scene (same as pushScene on an empty stack; replaces otherwise).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Puts scene over the running one, which waits (exited, not cleaned up) on the stack.
    void pushScene(Scene* scene);
    // Back to the scene under the top one; ignored (logged) when there is none.
    void popScene();
    // The scene being shown: a TransitionScene while a transition runs. Null before the
    // first frame after runWithScene.
    Scene* getRunningScene() const { return running_.get(); }
    // The running scene, or the scene a running transition leads to.
    Scene* getRunningOrEnteringScene() const;
    size_t getSceneStackSize() const { return stack_.size(); }
    // scene is on the stack, or is the scene a transition there leads to: it is shown, about
    // to be, or waits under a pushed scene. A scene that a replace took off is not, even while
    // a transition still shows it on its way out.
    bool isStacked(const Scene* scene) const;
    // Ask the host to quit; the host's loop reads isEndRequested().
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // --- view and resolution --------------------------------------------------------
    void setView(View* view);
    View* getView() const { return view_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // Drawn around the game's viewport when it does not fill the frame; not part of any
    // scene (no enter/exit, no updates: the node keeps itself current in its visit). Held
    // until replaced or reset.
    void setBackdrop(Node* backdrop);
    Node* getBackdrop() const { return backdrop_.get(); }
    // The design resolution (the frame size when none is set).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;

    // --- frame loop -----------------------------------------------------------------
    // Seconds between frames, for hosts that pace the loop (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Paused: timers, updates and actions stop, drawing goes on.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    // Runs one frame of dt seconds.
    void mainLoop(float dt);
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    // --- services -------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // Ends every scene (exit and cleanup), clears timers, actions, listeners and the
    // autorelease pool, and forgets view and renderer: a fresh start for tests and restarts.
    // First it stops the network: every Downloader's tasks end as cancelled and the
    // HttpClient is destroyed (in-flight requests dropped), so no worker thread outlives it;
    // pictures and sheets still decoding in the background are waited for likewise.
    void reset();

    // A running transition reports its end (TransitionScene calls it).
    void transitionFinished(TransitionScene* transition);

private:
    Director();
    void applySceneChange();
    void finishTransition(TransitionScene* transition);
    void exitScene(Scene* scene);
    bool onStack(const Scene* scene) const;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    View* view_ = nullptr;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Node> backdrop_;
    RefPtr<TransitionScene> finishedTransition_;
    bool sceneChangePending_ = false;

    Size designSizeWithoutView_;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool paused_ = false;
    bool displayStats_ = false;
    bool endRequested_ = false;
    Color4F clearColor_{0, 0, 0, 1};
    unsigned long totalFrames_ = 0;
    float deltaTime_ = 0;
};

}  // namespace pf
