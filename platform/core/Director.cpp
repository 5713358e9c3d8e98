/*
 * Runs the frame loop and decides which scene is live. The scene calls only edit stack_ and raise
 * sceneChangePending_; once per frame, between the updates and the drawing, applySceneChange()
 * brings running_ in line with the top of the stack and makes the enter and exit calls. A
 * TransitionScene occupies the stack and running_ like any other scene until it is reported
 * finished or cut short, and then its target takes over both places. reset() takes everything down
 * in a fixed order and restores the starting values.
 */
#include "platform/core/Director.h"

#include <algorithm>

#include "platform/actions/ActionManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Scheduler.h"
#include "platform/core/TransitionScene.h"
#include "platform/net/Downloader.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/CoverList.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"

namespace pf {

Director* Director::getInstance() {
    static Director* director = new Director();  // never destroyed: nodes may outlive main()
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// --- scenes -------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (stack_.empty())
        pushScene(scene);
    else
        replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    // With no top entry to overwrite, replacing becomes pushing; back() on an empty vector is
    // undefined.
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    // Only the top entry changes, so scenes below it stay. running_ still names the old scene
    // until applySceneChange().
    stack_.back() = scene;
    sceneChangePending_ = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene ignored");
        return;
    }
    stack_.push_back(scene);
    sceneChangePending_ = true;
}

void Director::popScene() {
    // The last scene cannot be popped, so popping never leaves the stack empty.
    if (stack_.size() <= 1) {
        log("Director::popScene: no scene under the top one (ignored)");
        return;
    }
    stack_.pop_back();
    sceneChangePending_ = true;
}

Scene* Director::getRunningOrEnteringScene() const {
    // During a transition the answer is the scene being entered, not the transition wrapped around
    // it.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) return t->getInScene();
    return running_.get();
}

// Matches the exact pointer only; isStacked() also counts a scene that is the target of a stacked
// transition.
bool Director::onStack(const Scene* scene) const {
    return std::any_of(stack_.begin(), stack_.end(),
                       [&](const RefPtr<Scene>& s) { return s.get() == scene; });
}

bool Director::isStacked(const Scene* scene) const {
    return scene && std::any_of(stack_.begin(), stack_.end(), [&](const RefPtr<Scene>& s) {
               auto* t = dynamic_cast<TransitionScene*>(s.get());
               return s.get() == scene || (t && t->getInScene() == scene);
           });
}

void Director::exitScene(Scene* scene) {
    // The callbacks may drop the last other reference, and the scene is still needed for cleanup()
    // below.
    RefPtr<Scene> keep(scene);
    scene->onExitTransitionDidStart();
    scene->onExit();
    // A scene covered by pushScene() is still stacked and may return, so it exits without cleanup.
    // One that was replaced or popped is no longer stacked and is cleaned up.
    if (!onStack(scene)) scene->cleanup();
}

void Director::transitionFinished(TransitionScene* transition) {
    // Only recorded here: the transition is dismantled in the next applySceneChange(), not inside
    // the caller.
    finishedTransition_ = transition;
}

void Director::finishTransition(TransitionScene* transition) {
    // These references keep all three scenes alive while the stack and running_ let go of the
    // transition.
    RefPtr<TransitionScene> keep(transition);
    RefPtr<Scene> in = transition->getInScene();
    RefPtr<Scene> out = transition->getOutScene();
    // The target takes the transition's places before the old scene exits, so the onStack() test
    // in exitScene() sees the final stack.
    for (auto& s : stack_)
        if (s.get() == transition) s = in;
    if (running_.get() == transition) running_ = in;
    if (out && out != in) exitScene(out);
    transition->onExit();
    transition->cleanup();
    if (in) in->onEnterTransitionDidFinish();
}

void Director::applySceneChange() {
    if (finishedTransition_) {
        RefPtr<TransitionScene> t = finishedTransition_;
        // Cleared before the callbacks run, so a transition reported finished by one of them is
        // kept for the next call.
        finishedTransition_ = nullptr;
        // A report from a transition that is no longer running is dropped.
        if (running_.get() == t.get()) finishTransition(t);
    }
    if (!sceneChangePending_) return;
    // Lowered before any callback, so a change requested from onEnter() raises it again and is
    // applied in the next frame.
    sceneChangePending_ = false;
    if (stack_.empty()) return;
    // Changes that cancel out, such as a push and a pop within one frame, end here without any
    // exit or enter calls.
    if (stack_.back() == running_) return;

    // A transition still running is cut short: its target takes its place first.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) finishTransition(t);

    // Compared again because finishing the transition moved running_ to its target. If
    // replaceScene() had named that same target, it is already running and must not be entered
    // twice.
    RefPtr<Scene> next = stack_.back();
    if (next == running_) return;
    RefPtr<Scene> old = running_;
    if (auto* t = dynamic_cast<TransitionScene*>(next.get())) {
        // The old scene goes on running under the transition until it ends.
        running_ = next;
        // The transition receives the old scene before it is entered; old is null when nothing was
        // running.
        t->start(old);
        if (old) old->onExitTransitionDidStart();
        t->onEnter();
        t->onEnterTransitionDidFinish();
        return;
    }
    // The old scene exits completely before the next one enters, and running_ still names it
    // during its exit callbacks.
    if (old) exitScene(old);
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// --- view and resolution ----------------------------------------------------------------

void Director::setView(View* view) {
    view_ = view;
    // A design size set before any view existed is passed on now, unless the view already has one.
    // Only the size was remembered, so the policy is Cover.
    if (view_ && designSizeWithoutView_.width > 0 && designSizeWithoutView_.height > 0 &&
        !view_->hasDesignResolution()) {
        view_->setDesignResolutionSize(designSizeWithoutView_.width, designSizeWithoutView_.height,
                                       ResolutionPolicy::Cover);
    }
}

void Director::setBackdrop(Node* backdrop) {
    backdrop_ = backdrop;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSizeWithoutView_ = Size(width, height);
    if (view_) view_->setDesignResolutionSize(width, height, policy);
}

Size Director::getWinSize() const {
    if (view_) return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
    return designSizeWithoutView_;
}

Size Director::getVisibleSize() const {
    return getVisibleRect().size;
}
Vec2 Director::getVisibleOrigin() const {
    return getVisibleRect().origin;
}

Rect Director::getVisibleRect() const {
    if (view_) return view_->getVisibleRect();
    return Rect(0, 0, designSizeWithoutView_.width, designSizeWithoutView_.height);
}

// --- frame loop -------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // Zero and negative intervals are ignored and the previous one stays.
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::mainLoop(float dt) {
    // While not animating, the whole frame is skipped: no events, no drawing and no draining of
    // the autorelease pool.
    if (!animating_) return;
    deltaTime_ = dt;
    ++totalFrames_;

    if (view_) view_->pollEvents();
    // Sounds started in earlier frames have played for dt more.
    AudioEngine::advance(dt);
    scheduler_->runFunctionsFromOtherThreads();
    // Pausing stops only the scheduler and the actions; events, functions from other threads,
    // scene changes and drawing go on.
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    // After the updates and before drawing, so a scene requested during this frame's updates is
    // already the one drawn.
    applySceneChange();

    if (renderer_) {
        const Rect visible = getVisibleRect();
        // When the viewport is smaller than the frame, the frame is begun over its full design
        // area and the backdrop drawn there first; then the viewport is narrowed for the scene.
        if (view_ && view_->hasFrameShapeLimits() && view_->getViewportSize() != view_->getFrameSize()) {
            renderer_->beginFrame(clearColor_, view_->getFrameDesignRect());
            if (backdrop_) backdrop_->visit(*renderer_, AffineTransform::IDENTITY);
            renderer_->setViewport(view_->getViewportRect(), visible);
        } else {
            renderer_->beginFrame(clearColor_, visible);
        }
        if (running_) {
            CoverList::DrawingRoot root(running_.get());
            running_->visit(*renderer_, AffineTransform::IDENTITY);
        }
        renderer_->endFrame();
    }
    if (view_) view_->present();
    // Last in the frame, so objects autoreleased during the updates survive until drawing is done.
    AutoreleasePool::getInstance().clear();
}

void Director::reset() {
    // No transfer outlives the platform: downloads report their cancellation while the scenes
    // still stand, then the HTTP client drops what it had in flight and joins its thread.
    Downloader::cancelAll();
    HttpClient::destroyInstance();
    finishedTransition_ = nullptr;
    sceneChangePending_ = false;
    // This list holds a reference to each scene, so emptying the stack destroys none of them
    // before its exit calls.
    std::vector<RefPtr<Scene>> scenes(stack_.begin(), stack_.end());
    // A running transition's two scenes may not be on the stack, so they are added by hand.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
        if (t->getOutScene()) scenes.push_back(t->getOutScene());
        if (t->getInScene()) scenes.push_back(t->getInScene());
    }
    if (running_) scenes.push_back(running_);
    stack_.clear();
    running_ = nullptr;
    for (auto& s : scenes) {
        // A scene can be listed twice, as a running scene on the stack is. Exit calls are made
        // only while it reports running, but cleanup() runs once per entry and must bear
        // repeating.
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
    }
    scenes.clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    // Picture saves still running would queue their completions after the queue is emptied.
    RenderTexture::waitForSaves();
    // No decoding worker outlives the platform either: pictures and sheets still decoding
    // in the background are waited for (what they made stays for the caches).
    TextureCache::getInstance()->waitForPrefetches();
    SpriteFrameCache::getInstance()->waitForPrefetches();
    // Pictures are whole again without the view that kept them at its scale.
    TextureCache::resetTextureScale();
    scheduler_->discardFunctionsFromOtherThreads();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    // Drained before the pointers below are cleared, so destructors that run here still find the
    // view and renderer set.
    AutoreleasePool::getInstance().clear();

    view_ = nullptr;
    renderer_ = nullptr;
    backdrop_ = nullptr;
    designSizeWithoutView_ = Size();
    animationInterval_ = 1.0 / 60;
    animating_ = true;
    paused_ = false;
    displayStats_ = false;
    endRequested_ = false;
    clearColor_ = Color4F(0, 0, 0, 1);
    totalFrames_ = 0;
    deltaTime_ = 0;
}

}  // namespace pf
