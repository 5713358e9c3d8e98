#include "app/AppDelegate.h"

#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "ads/ConfigManager.h"
#include "app/PushManager.h"
#include "app/Sounds.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "net/AccountManager.h"
#include "net/Digest.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionFade.h"
#include "platform/core/View.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/Scene.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"

const char* const AppDelegate::kViewTitle = "doderor";

void AppDelegate::initGLContextAttrs() {
    pf::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

pf::Size AppDelegate::designResolutionFor(float w, float h) {
    const double fw = w, fh = h;
    if (fw <= 0 || fh <= 0) return pf::Size(750, 1330);
    if (std::fabs(fw / fh - 0.75) < 1e-8) return pf::Size(1000, static_cast<float>(fh * 1000 / fw));
    double dw = 750;
    double dh = fh * 750 / fw;
    if (dh < 1330) {
        dw = fw * 1330 / fh;
        dh = 1330;
    }
    return pf::Size(static_cast<float>(dw), static_cast<float>(dh));
}

float AppDelegate::pictureScaleFor(float w, float h) {
    const pf::Size design = designResolutionFor(w, h);
    return std::max(w / design.width, h / design.height);
}

void AppDelegate::prefetchFirstScene() {
    if (firstScene_) return;
    SplashLayer::prefetchSheets();
    // The title's house ad signs its first request: a digest.
    Digest::prepareInBackground();
}

bool AppDelegate::applicationDidFinishLaunching() {
    pf::Director* director = pf::Director::getInstance();
    pf::View* view = director->getView();
    if (!view && viewFactory_) {
        view = viewFactory_(kViewTitle);
        if (view) director->setView(view);
    }
    if (!view) {
        pf::log("launch: no view");
        return false;
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    // Temporary files of saves cut short by a crash of an earlier run.
    pf::FileUtils* files = pf::FileUtils::getInstance();
    if (!files->getWritablePath().empty()) files->removeStaleTemporaryFiles(files->getWritablePath());

    // The part of the frame the game is drawn in: the whole frame, except in a desktop window
    // whose shape the host limits to what the layout fills (the rest shows the backdrop).
    const pf::Size frame = view->getViewportSize();
    const pf::Size design = designResolutionFor(frame.width, frame.height);
    director->setDesignResolutionSize(design.width, design.height, pf::ResolutionPolicy::Cover);

    // The title screen, unless the host asked for another first scene.
    pf::Scene* first = firstScene_ ? firstScene_() : SplashLayer::createScene();
    if (first)
        director->runWithScene(first);
    else
        pf::log("launch: no first scene");

    // The remote configuration's cached values are in force from here; a fresh copy is
    // asked for and replaces them when it arrives. A stored session merges the progress and
    // the coin unlocks with the server (a 403 on any request ends it). Then the ad policy's
    // launch offers.
    ConfigManager::getInstance()->load();
    AccountManager::getInstance()->installSessionRejectedHandler();
    LevelManager::getInstance()->syncState(false);
    IapManager::getInstance()->syncStates();
    AdManager::getInstance()->onLaunch();
    PushManager::getInstance()->scheduleLocalNotification();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    pf::Director::getInstance()->stopAnimation();
    Sounds::applicationDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    pf::Director::getInstance()->startAnimation();
    Sounds::applicationWillEnterForeground();
}

void switch2Scene(pf::Scene* scene, float duration) {
    if (!scene) {
        pf::log("switch2Scene: no scene");
        return;
    }
    const pf::Color3B color = SkinManager::getInstance()->getSkin().fadeColor;
    pf::Director::getInstance()->replaceScene(pf::TransitionFade::create(duration, scene, color));
}
