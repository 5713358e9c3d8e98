/*
 * Ties the application object, the EGL backend and the director to calls from outside that arrive
 * one at a time. The expected order is init, a surface (surfaceCreated), surfaceChanged, then
 * frames. Two flags record the progress: installed_ is set once the backend is handed to the
 * platform layer, launched_ once the application reports a successful start, and frames, input,
 * pause and resume test launched_ first.
 */
#include "host/jni/JniGame.h"

#include "app/AppDelegate.h"
#include "platform/backend/Backend.h"
#include "platform/backend/egl/EglBackend.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/SceneDump.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Image.h"

JniGame* JniGame::getInstance() {
    // Created on first use and not deleted, so no destructor runs at process exit.
    static JniGame* instance = new JniGame();  // lives as long as the library
    return instance;
}

JniGame::JniGame() : app_(std::make_unique<AppDelegate>()), backend_(std::make_unique<pf::EglBackend>()) {
    // Must come before a surface is made: createPbufferSurface reads the context attributes from
    // pf::Application.
    app_->initGLContextAttrs();
}

bool JniGame::init(const std::string& assetDir, const std::string& writableDir, const std::string& language) {
    if (launched_) {
        pf::log("JniGame: the game runs already; init ignored");
        return false;
    }
    if (assetDir.empty()) {
        pf::log("JniGame: no asset folder");
        return false;
    }
    pf::FileUtils* files = pf::FileUtils::getInstance();
    // The folder is made before it is set as the writable path, so a failure here leaves the paths
    // and the language unchanged.
    if (writableDir.empty() || !files->createDirectory(writableDir)) {
        pf::log("JniGame: cannot make the writable folder \"%s\"", writableDir.c_str());
        return false;
    }
    files->setWritablePath(writableDir);
    files->setSearchPaths({assetDir});
    pf::Application::setCurrentLanguageCode(language.empty() ? "en" : language);
    return true;
}

void JniGame::useFixedClock(double unixSeconds, uint32_t seed) {
    pf::Clock::setFixed(unixSeconds);
    pf::randomSeed(seed);
    fixedClock_ = true;
}

bool JniGame::createPbufferSurface(int width, int height) {
    if (installed_) {
        pf::log("JniGame: a surface is in use already");
        return false;
    }
    return backend_->createPbufferSurface(width, height, pf::Application::getGLContextAttrs());
}

bool JniGame::surfaceCreated() {
    if (!backend_->attachCurrentContext()) return false;
    pf::log("JniGame: drawing with %s", backend_->surface().describe().c_str());
    return true;
}

void JniGame::surfaceChanged(int width, int height) {
    if (!backend_->isAttached() || width <= 0 || height <= 0) {
        pf::log("JniGame: surface of %d x %d ignored (no context or no pixels)", width, height);
        return;
    }
    backend_->setSurfaceSize(width, height);
    if (!installed_) {
        pf::installBackend(*backend_);
        installed_ = true;
    }
    if (!launched_) {
        // A failed launch leaves launched_ false, so the next surfaceChanged tries again without
        // installing the backend twice.
        launched_ = app_->applicationDidFinishLaunching();
        if (!launched_) pf::log("JniGame: the game did not launch");
        return;
    }
    // The design space follows the surface's aspect ratio, as at launch.
    const pf::Size design =
        AppDelegate::designResolutionFor(static_cast<float>(width), static_cast<float>(height));
    pf::Director::getInstance()->setDesignResolutionSize(design.width, design.height,
                                                         pf::ResolutionPolicy::Cover);
}

void JniGame::drawFrame(float dt) {
    if (!launched_) return;
    // The clock moves before the main loop, so this frame's updates already see the new time.
    // While paused it stands still, though the main loop is still called.
    if (fixedClock_ && !paused_) pf::Clock::advance(dt);
    pf::Director::getInstance()->mainLoop(dt);
}

bool JniGame::drawFrameAndRead(float dt, std::vector<int32_t>& argb, int& width, int& height) {
    argb.clear();
    width = height = 0;
    if (!launched_) return false;
    pf::Image shot;
    bool read = false;
    // The pixels have to be read before the swap, after which EGL no longer guarantees the back
    // buffer's contents. The callback refers to locals of this method, so it is removed again
    // right after the frame.
    backend_->view().setBeforePresent([&] { read = backend_->renderer().readFramebuffer(shot); });
    drawFrame(dt);
    backend_->view().setBeforePresent(nullptr);
    if (!read || shot.empty()) return false;
    width = shot.width();
    height = shot.height();
    argb.resize(static_cast<size_t>(width) * height);
    const uint8_t* p = shot.data();
    // Reorders R, G, B, A bytes into one word: 11 22 33 FF (hex) becomes 0xFF112233.
    for (size_t i = 0; i < argb.size(); ++i, p += 4)
        argb[i] = static_cast<int32_t>((uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) |
                                       (uint32_t(p[1]) << 8) | p[2]);
    return true;
}

void JniGame::touch(pf::EglView::TouchKind kind, int id, float x, float y) {
    if (launched_) backend_->view().queueTouch(kind, id, x, y);
}

void JniGame::backKey() {
    if (launched_) backend_->view().queueBackKey();
}

void JniGame::pause() {
    // The flag lets one background call through per pause, and resume mirrors it. A pause before
    // launch is not remembered.
    if (!launched_ || paused_) return;
    paused_ = true;
    app_->applicationDidEnterBackground();
}

void JniGame::resume() {
    if (!launched_ || !paused_) return;
    paused_ = false;
    app_->applicationWillEnterForeground();
}

std::string JniGame::dumpScene() const {
    return pf::SceneDump::dumpRunningScene();
}
