#pragma once
// The game's application object: answers the platform's launch, background and foreground
// callbacks, owns the design-resolution rule every layout is measured against, and provides
// switch2Scene, the one way the game changes screens.
//
// The host creates exactly one, installs the game's Host with Rovav::setHost, and registers
// how to make a view when the platform has none (the desktop window). Launch: view, 60 frames
// per second, the removal of stale temporary files that crashed saves left in the writable
// directory, the design resolution (Cover policy), the first scene (the title screen, or the
// host's own, e.g. a desktop demo), the cached remote configuration, the ad policy's launch
// offers (AdManager::onLaunch), then the daily reminder. Game thread only.

#include <functional>
#include <string>

#include "platform/base/Size.h"
#include "platform/core/Application.h"

namespace pf {
class Scene;
class View;
}  // namespace pf

class AppDelegate : public pf::Application {
public:
    using ViewFactory = std::function<pf::View*(const std::string& title)>;
    using SceneFactory = std::function<pf::Scene*()>;

    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Makes the view when the platform has none at launch (the view stays the maker's).
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    // Makes the first scene, run without a transition at launch, instead of the title screen.
    void setFirstSceneFactory(SceneFactory factory) { firstScene_ = std::move(factory); }

    // Starts preparing the title screen in the background (its pictures decoded, the digests
    // of its house ad set up), unless a first scene of the host's was set; a host calls it
    // while it creates its view, so that the two overlap, and the launch finds it ready.
    void prefetchFirstScene();

    // Colour 8/8/8/8, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    // False when there is no view and none can be made.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses every sound.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then resumes every sound.
    void applicationWillEnterForeground() override;

    // The design size for a frame of w x h pixels: the frame's aspect ratio, at least 750
    // wide and 1330 tall; an exact 3:4 frame is 1000 wide.
    static pf::Size designResolutionFor(float w, float h);
    // Frame pixels per design unit for a frame of w x h pixels under that design size: the
    // scale at which its pictures are seen (for TextureCache::setTextureScale before the view
    // has its design resolution).
    static float pictureScaleFor(float w, float h);

    // The shapes (width : height) whose design space the layout fills edge to edge: from a
    // 9 : 19.5 phone to a 3 : 4 one (a design space at most 1000 wide and 1624 tall, the
    // skins' background box). A desktop window of another shape limits its viewport to these
    // (View::setFrameShapeLimits) and shows a backdrop around it.
    static constexpr float kNarrowestShape = 9.0f / 19.5f;
    static constexpr float kWidestShape = 3.0f / 4.0f;

    static const char* const kViewTitle;  // "doderor"

private:
    ViewFactory viewFactory_;
    SceneFactory firstScene_;
};

// Replaces the running scene by `scene` through a fade of `duration` seconds in the current
// skin's fade colour. A null scene is ignored (logged).
void switch2Scene(pf::Scene* scene, float duration);
