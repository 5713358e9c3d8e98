#pragma once
// JniGame: the whole game as the Java activity drives it through the native methods of
// com.zuvozad.lumo.LumoNative (JniGameExports.cpp): where the packaged assets and the
// writable folder are, the drawing surface's life (created, changed), one frame per call,
// touches and the back key, pause and resume.
//
// It owns the application object (made with the instance, at JNI_OnLoad) and the EGL
// backend. The surface: the Java side's GLSurfaceView makes a context current on its render
// thread and calls surfaceCreated, which takes that context (tests make a pbuffer first with
// createPbufferSurface); the first surfaceChanged after it installs the backend and launches
// the game on a frame of that size (title screen, design resolution of the frame), later ones
// re-apply the design-resolution rule to the new size. Touches are in surface pixels, y down,
// delivered at the next frame. Before launch, frames, input and lifecycle calls do nothing.
//
// Tests fix the clock (advanced by every frame's dt) and the random seed, and read back the
// pixels of a frame before its swap. Lives for the rest of the process, like the library.
// Every call on the game thread: the thread the context is current on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/egl/EglView.h"

class AppDelegate;

namespace pf {
class EglBackend;
}

class JniGame {
public:
    static JniGame* getInstance();

    // The packaged-asset folder (searched for every asset the game loads), the writable
    // folder (made when missing) and the device language ("en", "zh-Hans", …; empty: "en").
    // False when a folder is not given, the writable folder cannot be made, or the game has
    // launched already.
    bool init(const std::string& assetDir, const std::string& writableDir, const std::string& language);
    // From now on the clock stands at unixSeconds and moves only with the frames' dt; the
    // random numbers start from seed.
    void useFixedClock(double unixSeconds, uint32_t seed);

    // Makes a pbuffer surface of its own with an ES 2 context (Mesa's surfaceless platform),
    // current on this thread. False when EGL cannot.
    bool createPbufferSurface(int width, int height);
    // Takes the context current on this thread. False when there is none or it cannot draw.
    bool surfaceCreated();
    // The surface is width x height pixels; the first call after surfaceCreated launches.
    void surfaceChanged(int width, int height);
    bool isLaunched() const { return launched_; }

    // One frame of dt seconds (input, updates, drawing, swap).
    void drawFrame(float dt);
    // One frame whose pixels are read back before the swap: ARGB words (0xAARRGGBB, as an
    // Android Bitmap takes them), top row first, width x height. False when nothing was drawn.
    bool drawFrameAndRead(float dt, std::vector<int32_t>& argb, int& width, int& height);

    void touch(pf::EglView::TouchKind kind, int id, float x, float y);
    void backKey();
    void pause();
    void resume();

    // The running scene as JSON (SceneDump), for tests and diagnostics.
    std::string dumpScene() const;

private:
    JniGame();
    JniGame(const JniGame&) = delete;
    JniGame& operator=(const JniGame&) = delete;

    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<pf::EglBackend> backend_;
    bool installed_ = false;
    bool launched_ = false;
    bool paused_ = false;
    bool fixedClock_ = false;
};
