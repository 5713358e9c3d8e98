// The window's input and lifecycle, fed as SDL events into a real (offscreen) SdlView: mouse
// as touch 0, fingers as their own touches, the back keys, frame-to-design mapping, and
// background/foreground on minimise and restore.
#include "platform/backend/sdl/SdlView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerMouse.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/scene/Scene.h"

using namespace pf;

namespace {

// Keeps the lifecycle callbacks in arrival order, so a test can compare the whole sequence at
// once. No test hands the object to the view; it only has to be alive while the events are fed.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// Every test opens its own backend and runs a 100 × 200 design in a 200 × 400 window. The
// listeners installed here turn what the dispatcher delivers into strings in events_, which the
// tests compare whole, so an extra event fails as surely as a missing one.
class SdlViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must be set before open() brings up video. The 0 keeps a driver already
        // chosen in the environment, while the 1 on the next line forces software rendering
        // regardless.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        SdlBackend::Config config;
        config.width = 200;
        config.height = 400;
        config.hidden = true;
        config.vsync = false;
        config.audio = false;
        // A skip here leaves SetUp and the test body does not run, but TearDown still does. Its
        // calls must therefore cope with a backend that did not open.
        if (!backend_.open(config)) GTEST_SKIP() << "no GL context on this machine";
        installBackend(backend_);
        Director* d = Director::getInstance();
        // Window and design have the same 1 : 2 shape, so Cover crops nothing and one design unit
        // is two pixels both ways.
        d->setDesignResolutionSize(100, 200, ResolutionPolicy::Cover);
        d->runWithScene(Scene::create());
        d->mainLoop(1.0f / 60);  // the scene starts running

        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) { return log("began", t); };
        touches->onTouchMoved = [this](Touch* t, Event*) { log("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { log("ended", t); };
        d->getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
        auto keys = EventListenerKeyboard::create();
        // Only releases are recorded, so a key press on its own leaves no entry in events_.
        keys->onKeyReleased = [this](KeyCode k, Event*) {
            events_.push_back(std::string("key ") + keyCodeName(k));
        };
        d->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1);
    }
    // The order mirrors SetUp backwards: the director is reset while the backend is still
    // installed and open, and the window closes last. The listeners capture this fixture, so they
    // must not be called once it is gone.
    void TearDown() override {
        Director::getInstance()->reset();
        uninstallBackend();
        backend_.close();
    }

    // Writes one entry such as "began 0 10 20": the phase, the touch id and the design position
    // rounded to whole units. It returns true so that onTouchBegan can return the result directly.
    bool log(const char* what, Touch* t) {
        char s[96];
        std::snprintf(s, sizeof s, "%s %d %.0f %.0f", what, t->getId(), t->getLocation().x,
                      t->getLocation().y);
        events_.push_back(s);
        return true;
    }
    // Goes straight to the view without SDL's queue, so the effects are in place when the call
    // returns.
    void feed(const SDL_Event& e) { backend_.view().handleEvent(e); }
    // Motion and button data are different members of the SDL_Event union, so the type decides
    // which one is filled. A motion carries no button state here; whether it is a drag depends on
    // the button events fed before it.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT, e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 with y downward, not as
    // pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    SdlBackend backend_;
    std::vector<std::string> events_;
};

}  // namespace

TEST_F(SdlViewTest, TheMouseIsOneTouchInDesignUnits) {
    // A 200 × 400 frame shows 100 × 200 design units; window y grows downward.
    feed(mouse(SDL_MOUSEMOTION, 10, 10));  // no button: nothing
    // Halved and flipped: x is 20 / 2 = 10 and y is (400 - 360) / 2 = 20.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 20, 360));
    feed(mouse(SDL_MOUSEMOTION, 100, 200));
    feed(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));  // a second press while down: ignored
    feed(mouse(SDL_MOUSEBUTTONUP, 180, 40));
    // The finger already arrives through its own events, so accepting this press too would report
    // one contact as two touches.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));  // synthesised from a finger
    const std::vector<std::string> expected = {"began 0 10 20", "moved 0 50 100", "ended 0 90 180"};
    EXPECT_EQ(events_, expected);
}

// SDL's finger ids 77 and 91 become touch ids 1 and 2 in order of pressing, leaving 0 to the
// mouse. For finger 91, x is 0.25 × 100 = 25 and y is (1 - 0.75) × 200 = 50.
TEST_F(SdlViewTest, FingersAreTouchesOfTheirOwn) {
    feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 91, 0.25f, 0.75f));
    feed(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    // Finger 91 lifts first, although it went down second; 77 must keep touch id 1 until its own
    // release.
    feed(finger(SDL_FINGERUP, 91, 0.25f, 0.75f));
    feed(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    feed(finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f));  // never went down
    const std::vector<std::string> expected = {"began 1 50 100", "began 2 25 50", "moved 1 50 150",
                                               "ended 2 25 50", "ended 1 50 150"};
    EXPECT_EQ(events_, expected);
}

// Each physical press ends in one release entry, however many repeated presses came before it.
// Escape and Backspace share one code, while A keeps its own.
TEST_F(SdlViewTest, EscapeAndBackspaceAreTheBackKey) {
    feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
    feed(key(SDL_KEYUP, SDLK_ESCAPE));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    feed(key(SDL_KEYDOWN, SDLK_BACKSPACE, 1));  // auto-repeat
    feed(key(SDL_KEYUP, SDLK_BACKSPACE));
    feed(key(SDL_KEYUP, SDLK_a));
    feed(key(SDL_KEYUP, SDLK_F13));  // no KeyCode
    const std::vector<std::string> expected = {"key BACK", "key BACK", "key A"};
    EXPECT_EQ(events_, expected);
}

TEST_F(SdlViewTest, MinimiseAndRestoreCallTheApplicationOnce) {
    RecordingApp app;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // One minimise can arrive as MINIMIZED and HIDDEN, and one restore as RESTORED and SHOWN; the
    // second of each pair must add no call. The last two events come without their partners and
    // must still count, so six events make four calls.
    for (Uint8 ev : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_RESTORED,
                     SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        e.window.event = ev;
        feed(e);
    }
    const std::vector<std::string> expected = {"background", "foreground", "background", "foreground"};
    EXPECT_EQ(app.calls, expected);
    EXPECT_FALSE(backend_.view().isInBackground());
}

TEST_F(SdlViewTest, QuitClosesTheWindow) {
    EXPECT_FALSE(backend_.view().windowShouldClose());
    SDL_Event e{};
    e.type = SDL_QUIT;
    feed(e);
    EXPECT_TRUE(backend_.view().windowShouldClose());
}

TEST_F(SdlViewTest, ResizesKeepTheDesignAndTheViewportsShape) {
    // A game of 100 × 200 (1 : 2) in a window that may take any shape: each size change
    // (fed as the window manager would send it; the offscreen driver sends none by itself)
    // keeps the design size and fits a 1 : 2 viewport in the middle, so the point under the
    // pointer stays the same design point.
    SdlView& view = backend_.view();
    view.setFrameShapeLimits(0.25f, 0.75f);
    ASSERT_EQ(view.getViewportSize(), Size(200, 400));
    // The viewport is the largest 1 : 2 rectangle that fits, centred. At 640 × 360 the height
    // limits it: width 360 / 2 = 180, left edge (640 - 180) / 2 = 230. At 100 × 400 the width
    // does: height 200, bottom edge (400 - 200) / 2 = 100.
    const struct {
        int w, h;
        Rect viewport;
    } sizes[] = {
        {640, 360, Rect(230, 0, 180, 360)},   // landscape
        {1200, 800, Rect(400, 0, 400, 800)},  // maximised
        {100, 400, Rect(0, 100, 100, 200)},   // narrower than the game
        {200, 400, Rect(0, 0, 200, 400)},     // and back
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SDL_SetWindowSize(backend_.window().handle(), s.w, s.h);
        int dw = 0, dh = 0;
        backend_.window().drawableSize(dw, dh);
        // The size is read back because a driver may ignore the request. The skip ends the whole
        // test, not just this size.
        if (dw != s.w || dh != s.h) GTEST_SKIP() << "this video driver does not resize its windows";
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = s.w;
        e.window.data2 = s.h;
        feed(e);
        EXPECT_EQ(view.getFrameSize(), Size(float(s.w), float(s.h)));
        EXPECT_EQ(view.getDesignResolutionSize(), Size(100, 200));
        EXPECT_EQ(view.getViewportRect(), s.viewport);
        EXPECT_EQ(view.getVisibleRect(), Rect(0, 0, 100, 200));
        // A click in the middle of the viewport is the middle of the game; one left of the
        // viewport (on the backdrop, where there is one) reaches nobody.
        events_.clear();
        // The viewport is centred in the frame, so its middle has the same y counted from the top
        // or the bottom and needs no flip.
        const int cx = int(s.viewport.getMidX()), cy = int(s.viewport.getMidY());
        feed(mouse(SDL_MOUSEBUTTONDOWN, cx, cy));
        feed(mouse(SDL_MOUSEBUTTONUP, cx, cy));
        // Where there is a left margin it is at least 230 pixels wide, so x = 5 lies outside the
        // viewport. The other sizes have no such margin to click.
        if (s.viewport.origin.x > 0) {
            feed(mouse(SDL_MOUSEBUTTONDOWN, 5, cy));
            feed(mouse(SDL_MOUSEBUTTONUP, 5, cy));
        }
        const std::vector<std::string> expected = {"began 0 50 100", "ended 0 50 100"};
        EXPECT_EQ(events_, expected);
        // The frame draws in the viewport, the backdrop around it.
        Director::getInstance()->mainLoop(1.0f / 60);
    }
}

TEST_F(SdlViewTest, TheWheelIsAMouseScrollAtThePointer) {
    std::vector<std::string> heard;
    auto* wheel = EventListenerMouse::create();
    // The lambda writes to a local by reference, so heard must outlive every scroll fed below.
    wheel->onMouseScroll = [&heard](float dx, float dy, const Vec2&, Event*) {
        heard.push_back(std::to_string(int(dx)) + " " + std::to_string(int(dy)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(wheel, -2);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;  // towards the user
    feed(e);
    // The same event is reused, so fields set earlier stay set. Flipped, y = 1 counts as -1 and
    // gives the second "0 -1"; the third feed differs only in its source and must add nothing.
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports it the other way
    feed(e);
    e.wheel.which = SDL_TOUCH_MOUSEID;  // synthesised from a touch screen: not a wheel
    feed(e);
    const std::vector<std::string> expected = {"0 -1", "0 -1"};
    EXPECT_EQ(heard, expected);
}

// translateKey is called directly, without an event. The names matter to the other tests as well,
// since the fixture writes keyCodeName into its key entries.
TEST_F(SdlViewTest, PagingKeysHaveTheirCodes) {
    EXPECT_EQ(SdlView::translateKey(SDLK_PAGEUP), KeyCode::PAGE_UP);
    EXPECT_EQ(SdlView::translateKey(SDLK_PAGEDOWN), KeyCode::PAGE_DOWN);
    EXPECT_EQ(SdlView::translateKey(SDLK_HOME), KeyCode::HOME);
    EXPECT_EQ(SdlView::translateKey(SDLK_END), KeyCode::END);
    EXPECT_EQ(SdlView::translateKey(SDLK_LEFT), KeyCode::LEFT_ARROW);
    EXPECT_STREQ(keyCodeName(KeyCode::PAGE_DOWN), "PAGE_DOWN");
    EXPECT_STREQ(keyCodeName(KeyCode::F12), "F12");
}

TEST_F(SdlViewTest, F11SwitchesFullscreenAndBackAndIsNotPassedOn) {
    SdlWindow& window = backend_.window();
    ASSERT_FALSE(window.isFullscreen());
    feed(key(SDL_KEYDOWN, SDLK_F11));
    feed(key(SDL_KEYUP, SDLK_F11));
    // Checked after the release too, so a key-up must not switch the window back.
    if (!window.isFullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    // A held key keeps sending presses; without the repeat check the window would flip back and
    // forth until it was let go.
    feed(key(SDL_KEYDOWN, SDLK_F11, 1));  // held down: no second switch
    EXPECT_TRUE(window.isFullscreen());
    feed(key(SDL_KEYDOWN, SDLK_F11));
    feed(key(SDL_KEYUP, SDLK_F11));
    EXPECT_FALSE(window.isFullscreen());
    // Two releases of F11 were fed and the fixture records releases, so an empty list means that
    // the view kept them to itself.
    EXPECT_TRUE(events_.empty()) << "the game does not hear F11";
}
