#include "host/desktop/DesktopProgram.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "game/Game.h"
#include "host/desktop/DesktopAdOverlay.h"
#include "host/desktop/DesktopHost.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/GlDriverPreload.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/SceneDump.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Image.h"
#include "platform/resources/ImageReleaser.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"
#include "qa/Autoplay.h"
#include "scenery/WindowBackdrop.h"
#include "tests/scenes/DemoScenes.h"
#if __has_include("levels/SplashLayer.h")
#include "levels/SplashLayer.h"
#include "net/ServerUrls.h"
#include "net/UrlImageLoader.h"
#include "platform/net/HttpClient.h"
#define LUMO_HAVE_GAME_START 1
#endif

#ifndef LUMO_ASSET_DIR
#define LUMO_ASSET_DIR "assets"
#endif

struct DesktopProgram::Backends {
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<pf::HeadlessBackend> headless;
    std::unique_ptr<pf::SdlBackend> sdl;
};

DesktopProgram::DesktopProgram(std::chrono::steady_clock::time_point processStart)
    : start_(processStart), backends_(std::make_unique<Backends>()) {}

DesktopProgram::~DesktopProgram() {
    pf::Director::getInstance()->reset();
    // Transfers still in flight end here, without calling back.
    UrlImageLoader::destroyInstance();
    pf::HttpClient::destroyInstance();
    pf::uninstallBackend();
    Rovav::setHost(nullptr);
    backends_.reset();
}

std::string DesktopProgram::absolute(const std::string& path) const {
    if (path.empty() || path[0] == '/') return path;
    std::vector<char> cwd(4096);
    if (!getcwd(cwd.data(), cwd.size())) return path;
    return std::string(cwd.data()) + "/" + path;
}

bool DesktopProgram::setUp(const std::string& executable) {
    pf::FileUtils* files = pf::FileUtils::getInstance();
    std::string writable =
        options_.writable.empty() ? DesktopOptions::defaultWritableDir() : absolute(options_.writable);
    if (!files->createDirectory(writable)) {
        std::fprintf(stderr, "lumo: cannot create the writable folder %s\n", writable.c_str());
        return false;
    }
    files->setWritablePath(writable);
    std::string assets = options_.assets.empty() ? DesktopOptions::defaultAssetDir(executable, LUMO_ASSET_DIR)
                                                 : absolute(options_.assets);
    files->setSearchPaths({assets});
    // The maker's servers: a local lumo-server when given (the options were checked).
    if (!options_.apiUrl.empty()) ServerUrls::useServer(options_.apiUrl);
    if (!options_.kovUrl.empty()) ServerUrls::setKovBase(options_.kovUrl);
    if (!options_.webUrl.empty()) ServerUrls::setWebHost(options_.webUrl);
    if (!options_.wallpaperUrl.empty()) ServerUrls::setWallpaperBase(options_.wallpaperUrl);
    pf::log("lumo: API server %s", ServerUrls::getApiBase().c_str());
    if (options_.hasSeed) pf::randomSeed(static_cast<uint32_t>(options_.seed));
    pf::Application::setCurrentLanguageCode(options_.language);

    DesktopHost::Config hostConfig;
    std::vector<std::string> rest;
    std::string error;
    std::vector<std::string> hostArgs = options_.hostArgs;
    if (!DesktopHost::parseArgs(hostArgs, hostConfig, rest, error)) {
        std::fprintf(stderr, "lumo: %s\n", error.c_str());
        return false;
    }
    if (!rest.empty()) {
        std::fprintf(stderr, "lumo: unknown argument %s (see --help)\n", rest.front().c_str());
        return false;
    }
    hostConfig.language = options_.language;
    hostConfig.traditionalChinese = options_.language == "zh-Hant";
    if (!options_.channel.empty()) hostConfig.channel = options_.channel;
    if (!options_.qqUser.empty()) hostConfig.qqUser = options_.qqUser;
    hostConfig.qqKey = options_.qqKey;
    // The sign-in overlay offers the server's default avatar and two of its pictures.
    hostConfig.avatars = {"", ServerUrls::getApiBase() + "ads/kov_ad.png",
                          ServerUrls::getWallpaperBase() + "wp/phone/night.jpg"};
    // The QA autoplay plays through the levels unattended: no overlay may hold its touches.
    if (!options_.autoplay.empty()) hostConfig.adOverlays = false;
    backends_->host = std::make_unique<DesktopHost>(hostConfig);
    DesktopHost::Callbacks callbacks;
    callbacks.onExit = [] { pf::Director::getInstance()->end(); };
    callbacks.onRewardAdFinish = [] { AdManager::getInstance()->onRewardAdCompleted(); };
    callbacks.onRewardAdClose = [] { AdManager::getInstance()->onRewardAdClosed(); };
    callbacks.onShareSuccess = [](int platform) { Rovav::onShareSuccess(platform); };
    callbacks.onLoggedIn = [](int platform, const std::string& openId, const std::string& token,
                              const std::string& name, const std::string& avatar) {
        Rovav::onLoggedIn(platform, openId, token, name, avatar);
    };
    callbacks.onLoginFailed = [] { Rovav::onLoginFailed(); };
    backends_->host->setCallbacks(callbacks);
    // In a window, links go to the desktop's browser and mail program; headless runs open
    // nothing (the host's line on screen says what would have opened).
    if (!options_.headless)
        backends_->host->setLinkLauncher([](const std::string& url) { return pf::SdlBackend::openUrl(url); });
    Rovav::setHost(backends_->host.get());

    backends_->app = std::make_unique<AppDelegate>();
    backends_->app->initGLContextAttrs();

    std::string demo = options_.demo;
#ifndef LUMO_HAVE_GAME_START
    if (demo.empty()) demo = "shapes";
#endif
    if (!demo.empty()) {
        backends_->app->setFirstSceneFactory([demo] { return DemoScenes::create(demo); });
    }
#ifdef LUMO_HAVE_GAME_START
    else {
        backends_->app->setFirstSceneFactory([] { return SplashLayer::createScene(); });
    }
#endif
    const std::vector<std::string> known = DemoScenes::names();
    if (!demo.empty() && std::find(known.begin(), known.end(), demo) == known.end()) {
        std::fprintf(stderr, "lumo: no demo called \"%s\"\n", demo.c_str());
        return false;
    }
    // The title's pictures decode on worker threads while the window and its GL context are
    // made (headless, while the game launches).
    std::function<void()> prefetch = [demo] {
#ifdef LUMO_HAVE_GAME_START
        if (demo.empty()) SplashLayer::prefetchSheets();
#endif
    };

    if (options_.headless) {
        prefetch();
        backends_->headless = std::make_unique<pf::HeadlessBackend>(
            pf::Size(static_cast<float>(options_.width), static_cast<float>(options_.height)));
        // The same viewport as a window of that size would have.
        backends_->headless->view().setFrameShapeLimits(AppDelegate::kNarrowestShape,
                                                        AppDelegate::kWidestShape);
        pf::installBackend(*backends_->headless);
    } else {
        pf::SdlBackend::Config config;
        config.title = "Lumo";
        config.width = options_.width;
        config.height = options_.height;
        config.vsync = options_.vsync;
        config.attrs = pf::Application::getGLContextAttrs();
        config.programCacheFolder = DesktopOptions::defaultProgramCacheDir();
        config.videoStarted = prefetch;
        // The title's pictures decode before the view has its design resolution: at the scale
        // the view will have (the viewport is at most the window), which the view then keeps.
        pf::TextureCache::getInstance()->setTextureScale(AppDelegate::pictureScaleFor(
            static_cast<float>(options_.width), static_cast<float>(options_.height)));
        backends_->sdl = std::make_unique<pf::SdlBackend>();
        if (!backends_->sdl->open(config)) {
            std::fprintf(stderr, "lumo: cannot open a window (try --headless)\n");
            return false;
        }
        pf::SdlView& view = backends_->sdl->view();
        // A resize keeps the design resolution chosen at launch: the viewport keeps its shape
        // and scales with the window (the backdrop fills the rest), so the screens on stage
        // keep their layout and a dragged block stays under the pointer.
        view.setFrameShapeLimits(AppDelegate::kNarrowestShape, AppDelegate::kWidestShape);
        // Text as sharp as the window's pixels allow (large or high-DPI windows).
        view.setSharpText(true);
        view.setSharpPictures(true);
        view.setBeforePresent([this] { presentHook(); });
        pf::installBackend(*backends_->sdl);
        pf::log("lumo: %s", backends_->sdl->window().describe().c_str());
    }

    // Around a viewport that does not fill the window: the skin's water, blurred and darkened.
    pf::Director::getInstance()->setBackdrop(WindowBackdrop::create());
    if (!backends_->app->applicationDidFinishLaunching()) {
        std::fprintf(stderr, "lumo: the game did not launch\n");
        return false;
    }
    return true;
}

void DesktopProgram::reportStartup() {
    if (!options_.startupTime || startupReported_) return;
    startupReported_ = true;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    std::printf("startup: %.1f ms from process start to the first presented frame\n", ms);
    std::fflush(stdout);
}

void DesktopProgram::presentHook() {
    if (pendingScreenshot_.empty() || !backends_->sdl) return;
    pf::Image shot;
    if (backends_->sdl->renderer().readFramebuffer(shot) &&
        shot.saveToFile(pendingScreenshot_, pf::Image::Format::Png))
        pf::log("lumo: screenshot %s (%dx%d)", pendingScreenshot_.c_str(), shot.width(), shot.height());
    else
        pf::log("lumo: cannot save the screenshot %s", pendingScreenshot_.c_str());
    pendingScreenshot_.clear();
}

void DesktopProgram::touchBegan(const pf::Vec2& design) {
    pf::View* view = pf::Director::getInstance()->getView();
    pf::Vec2 px = view->designToFrame(design);
    if (backends_->headless)
        backends_->headless->view().queueTouch(pf::HeadlessView::InputKind::TouchBegan, 0, px.x, px.y);
    else
        view->handleTouchBegan(0, px.x, px.y);
}

void DesktopProgram::touchMoved(const pf::Vec2& design) {
    pf::View* view = pf::Director::getInstance()->getView();
    pf::Vec2 px = view->designToFrame(design);
    if (backends_->headless)
        backends_->headless->view().queueTouch(pf::HeadlessView::InputKind::TouchMoved, 0, px.x, px.y);
    else
        view->handleTouchMoved(0, px.x, px.y);
}

void DesktopProgram::touchEnded(const pf::Vec2& design) {
    pf::View* view = pf::Director::getInstance()->getView();
    pf::Vec2 px = view->designToFrame(design);
    if (backends_->headless)
        backends_->headless->view().queueTouch(pf::HeadlessView::InputKind::TouchEnded, 0, px.x, px.y);
    else
        view->handleTouchEnded(0, px.x, px.y);
}

void DesktopProgram::backKey() {
    key(pf::KeyCode::BACK);
}

void DesktopProgram::key(pf::KeyCode code) {
    if (backends_->headless) {
        backends_->headless->view().queueKey(code, true);
        backends_->headless->view().queueKey(code, false);
    } else {
        pf::View* view = pf::Director::getInstance()->getView();
        view->handleKey(code, true);
        view->handleKey(code, false);
    }
}

void DesktopProgram::solve() {
    if (!Autoplay::levelInPlay() && !(Game::current && Game::current->isSolved())) {
        pf::log("lumo: solve: no level is being played; ignored");
        return;
    }
    pf::Director* director = pf::Director::getInstance();
    const float dt = 1.0f / 60.0f;
    Autoplay autoplay(
        [this, director, dt] {
            // Once the window is closing or the game ends, no more frames: the autoplay then
            // runs out of time and the loop stops at its next check.
            if (director->isEndRequested()) return;
            if (backends_->sdl && backends_->sdl->view().windowShouldClose()) return;
            const auto frameStart = std::chrono::steady_clock::now();
            director->mainLoop(dt);
            paceFrame(frameStart);
        },
        dt);
    // The ad overlays of this host are clicked away as a player would.
    autoplay.setHostOverlays(&DesktopAdOverlay::closeAll);
    const int level = Game::current->getLevel() + 1;
    const bool senior = Game::current->isSenior();
    const bool solved = autoplay.solveRunning();
    solveEnd_ = std::chrono::steady_clock::now();
    pf::log("lumo: solve: %s level %d %s", senior ? "senior" : "classic", level,
            solved ? "solved" : "not solved");
}

void DesktopProgram::dump(const std::string& file) {
    if (!pf::SceneDump::writeRunningScene(absolute(file)))
        pf::log("lumo: cannot write the scene dump %s", file.c_str());
}

void DesktopProgram::screenshot(const std::string& file) {
    if (!backends_->sdl) {
        pf::log("lumo: screenshot %s: not available headless", file.c_str());
        return;
    }
    pendingScreenshot_ = absolute(file);
}

void DesktopProgram::loop() {
    using clock = std::chrono::steady_clock;
    pf::Director* director = pf::Director::getInstance();
    const float fixedDt = 1.0f / 60.0f;
    long frames = 0;
    double gameTime = 0;
    auto last = clock::now();
    bool scriptDone = false;
    for (;;) {
        float dt = fixedDt;
        if (backends_->sdl && !options_.fixedDt) {
            auto now = clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (frames == 0 || dt <= 0) dt = fixedDt;
            dt = std::min(dt, 0.1f);
        }
        if (backends_->sdl && !director->isAnimating()) {
            // In the background the frame loop is stopped: only listen for the way back.
            backends_->sdl->view().pollEvents();
            if (backends_->sdl->view().windowShouldClose()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = clock::now();
            continue;
        }
        if (haveScript_) {
            script_.step(dt, *this);
            // Frames a script command ran itself (solve) are not part of the next frame's dt.
            if (solveEnd_ > last) last = solveEnd_;
        }
        auto frameStart = clock::now();
        director->mainLoop(dt);
        ++frames;
        gameTime += dt;
        // The first frame has been swapped onto the screen (or, headless, stepped).
        if (frames == 1) reportStartup();

        if (director->isEndRequested()) break;
        if (backends_->sdl && backends_->sdl->view().windowShouldClose()) break;
        if (options_.frames >= 0 && frames >= options_.frames) break;
        if (options_.seconds >= 0 && gameTime + 1e-9 >= options_.seconds) break;
        if (haveScript_ && script_.finished()) {
            // One more frame so that a screenshot asked for last is taken.
            if (scriptDone || pendingScreenshot_.empty()) break;
            scriptDone = true;
        }
        paceFrame(frameStart);
    }
}

void DesktopProgram::paceFrame(std::chrono::steady_clock::time_point frameStart) const {
    // Windowed, pace to the frame interval when the swap did not wait for the display.
    if (!backends_->sdl) return;
    using clock = std::chrono::steady_clock;
    const auto target =
        frameStart + std::chrono::duration_cast<clock::duration>(
                         std::chrono::duration<double>(pf::Director::getInstance()->getAnimationInterval()));
    if (clock::now() < target) std::this_thread::sleep_until(target);
}

int DesktopProgram::run(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    if (!options_.parse(args, error)) {
        std::fprintf(stderr, "lumo: %s\n%s", error.c_str(), DesktopOptions::usage().c_str());
        return 2;
    }
    if (options_.help) {
        std::printf("%s", DesktopOptions::usage().c_str());
        return 0;
    }
    // The GL driver loads on a worker while SDL and the game start; the window's context then
    // finds it loaded.
    if (!options_.headless) {
        pf::ImageReleaser::mapLargeAllocations();
        pf::GlDriverPreload::start();
    }
    if (!options_.script.empty()) {
        if (!script_.loadFile(options_.script, error)) {
            std::fprintf(stderr, "lumo: script %s: %s\n", options_.script.c_str(), error.c_str());
            return 2;
        }
        haveScript_ = true;
    }
    // The executable's real location (assets may sit next to it).
    std::vector<char> self(4096, 0);
    ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string executable = n > 0 ? std::string(self.data(), static_cast<size_t>(n))
                                   : (args.empty() ? std::string("lumo") : args[0]);
    std::string scratch;
    if (!options_.autoplay.empty() && options_.writable.empty()) {
        char dir[] = "/tmp/lumo-autoplay-XXXXXX";
        if (mkdtemp(dir) == nullptr) {
            std::fprintf(stderr, "lumo: cannot make a scratch folder for the autoplay\n");
            return 1;
        }
        options_.writable = scratch = dir;
    }
    if (!setUp(executable)) return 1;
    if (!options_.autoplay.empty()) {
        const int code = runAutoplay();
        if (!scratch.empty()) pf::FileUtils::getInstance()->removeDirectory(scratch);
        return code;
    }
    loop();
    return exitCode_;
}

// --- QA autoplay ----------------------------------------------------------------------------

int DesktopProgram::runAutoplay() {
    Autoplay::Range range;
    if (!Autoplay::parseRange(options_.autoplay, range)) {
        std::fprintf(stderr, "lumo: --autoplay wants classic:A-B or senior:A-B (got \"%s\")\n",
                     options_.autoplay.c_str());
        return 2;
    }
    pf::Director* director = pf::Director::getInstance();
    director->mainLoop(1.0f / 60.0f);  // the launch's first scene is on stage
    // A QA run passes only for the levels it was asked for: a range the pack does not hold
    // (or an empty pack) fails before anything is played.
    const std::string problem = Autoplay::checkRange(range);
    if (!problem.empty()) {
        std::fprintf(stderr, "lumo: --autoplay %s: %s\n", options_.autoplay.c_str(), problem.c_str());
        return 1;
    }
    Autoplay autoplay([director] { director->mainLoop(1.0f / 60.0f); }, 1.0f / 60.0f);
    autoplay.setUseHint(options_.autoplayHint);
    bool allSolved = true;
    const std::vector<Autoplay::Result> results =
        autoplay.run(range, [&allSolved](const Autoplay::Result& r) {
            std::printf("%s\n", Autoplay::toJson(r).c_str());
            std::fflush(stdout);
            allSolved = allSolved && r.solved;
        });
    if (results.empty()) {
        std::fprintf(stderr, "lumo: --autoplay %s: no level was played\n", options_.autoplay.c_str());
        return 1;
    }
    return allSolved ? 0 : 1;
}
