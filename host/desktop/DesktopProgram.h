#pragma once
// DesktopProgram: the desktop program `lumo` — sets up files, language, host and backend
// from the command line, launches the game's application object (or a built-in demo
// scene), and runs the frame loop until the window closes, the game ends, a frame or time
// limit is reached, or the input script is done.
//
// Windowed, frames are paced at the Director's frame interval with the measured frame time
// as dt (at most 0.1 s); headless (--headless), frames are stepped as fast as possible with
// dt = 1/60 on the headless backend. Script input is injected as touches of id 0 and the back
// key, through the view (in frame pixels), exactly as a player's would arrive. Screenshots are
// read from the window's framebuffer just before the frame is presented. The start-up time
// (--startup-time) runs from main() to the return of the first frame's buffer swap.
//
// The script command `solve` hands the running play scene to the game's Autoplay, which plays
// the level's stored solution with real touches; its frames are frames of this program (drawn,
// presented and paced as the loop's, at dt = 1/60), so a watcher sees the blocks move and the
// script goes on with the level-complete screen on stage.
//
// QA autoplay (--autoplay PACK:A-B [--hint]): after the launch, the game's Autoplay plays the
// levels itself, frame by frame, and the program prints one JSON line per level and exits
// (code 1 when a level stayed unsolved). Without --writable it works on a fresh scratch
// folder, so a player's progress is never touched.
//
// One instance, made by main(); game thread only.

#include <chrono>
#include <memory>
#include <string>

#include "host/desktop/DesktopOptions.h"
#include "host/desktop/InputScript.h"

class DesktopProgram : private InputScript::Driver {
public:
    explicit DesktopProgram(std::chrono::steady_clock::time_point processStart);
    ~DesktopProgram() override;

    // Runs the whole program; the process exit code.
    int run(int argc, char** argv);

private:
    struct Backends;

    bool setUp(const std::string& executable);
    void loop();
    int runAutoplay();
    void presentHook();
    void paceFrame(std::chrono::steady_clock::time_point frameStart) const;
    void reportStartup();
    std::string absolute(const std::string& path) const;

    void touchBegan(const pf::Vec2& design) override;
    void touchMoved(const pf::Vec2& design) override;
    void touchEnded(const pf::Vec2& design) override;
    void backKey() override;
    void key(pf::KeyCode code) override;
    void solve() override;
    void dump(const std::string& file) override;
    void screenshot(const std::string& file) override;

    std::chrono::steady_clock::time_point start_;
    DesktopOptions options_;
    InputScript script_;
    bool haveScript_ = false;
    std::unique_ptr<Backends> backends_;
    std::string pendingScreenshot_;
    std::chrono::steady_clock::time_point solveEnd_{};
    bool startupReported_ = false;
    int exitCode_ = 0;
};
