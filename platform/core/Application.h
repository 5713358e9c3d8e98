#pragma once
// Application: the game's application object, as the platform sees it. The game derives one
// class from it and the host creates exactly one instance (it registers itself as the
// instance on construction). The host then calls, on the game thread:
//   initGLContextAttrs()               before the rendering surface exists;
//   applicationDidFinishLaunching()    once, after the backend is installed; false = failure;
//   applicationDidEnterBackground()    when the app leaves the screen;
//   applicationWillEnterForeground()   when it is about to come back.
// The device language is set by the host (default English) and read by the game.

#include <string>

#include "platform/core/GLContextAttrs.h"

namespace pf {

enum class LanguageType {
    ENGLISH = 0,
    CHINESE = 1,  // both scripts; see getCurrentLanguageCode for which
    OTHER = 2,
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or null when none exists.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The attributes the surface is created with (initGLContextAttrs sets them).
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // "en", "zh-Hans", "zh-Hant", … as the host reported it.
    static std::string getCurrentLanguageCode();
    // CHINESE for any "zh…" code, ENGLISH for "en…", OTHER else.
    static LanguageType getCurrentLanguage();
    // Set by the host ("zh-CN" and "zh-TW"-style codes are accepted as well and normalised to
    // "zh-Hans" / "zh-Hant").
    static void setCurrentLanguageCode(const std::string& code);
};

}  // namespace pf
