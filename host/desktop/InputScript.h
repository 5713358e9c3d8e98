#pragma once
// InputScript: a timed list of player inputs and checkpoints for the desktop program
// (--script FILE), run against game time so that a run is the same however fast frames go.
//
// One command a line; blank lines and lines starting with '#' are skipped:
//   wait SECONDS              let that much game time pass
//   tap X Y                   touch down at (X, Y), release on the next frame
//   drag X1 Y1 X2 Y2 SECONDS  touch down at the start, move along the line every frame,
//                             release at the end after SECONDS
//   key NAME                  press and release a key: back, tab, left, right, up, down,
//                             enter, space, z, r or h
//   solve                     play the running level's stored solution with real touches,
//                             frame by frame as the window draws; the next command runs once
//                             the fish is out (ignored, with a log line, outside a level)
//   dump FILE                 write the scene dump (JSON) of the running scene
//   screenshot FILE           save the next drawn frame as PNG
// Coordinates are design units (world space, y up).
//
// step(dt, driver) runs once per frame before the frame is drawn: it performs every command
// that is due and hands the effects to the driver. Plain value; game thread.

#include <string>
#include <vector>

#include "platform/base/Vec2.h"
#include "platform/core/KeyCode.h"

class InputScript {
public:
    // What a script does to the program; the desktop program implements it.
    class Driver {
    public:
        virtual ~Driver() = default;
        virtual void touchBegan(const pf::Vec2& design) = 0;
        virtual void touchMoved(const pf::Vec2& design) = 0;
        virtual void touchEnded(const pf::Vec2& design) = 0;
        virtual void backKey() = 0;
        // Any other key of the list; the back key goes to backKey.
        virtual void key(pf::KeyCode code) {
            if (code == pf::KeyCode::BACK) backKey();
        }
        // Returns when the level is solved (or cannot be); may run frames of its own.
        virtual void solve() = 0;
        virtual void dump(const std::string& file) = 0;
        virtual void screenshot(const std::string& file) = 0;
    };

    struct Command {
        enum class Kind { Wait, Tap, Drag, KeyBack, Solve, Dump, Screenshot } kind = Kind::Wait;
        pf::Vec2 from, to;
        float seconds = 0;
        std::string file;
        pf::KeyCode key = pf::KeyCode::BACK;
        int line = 0;
    };

    // Parses the text; false with "line N: …" in error for the first bad line (nothing kept).
    bool parse(const std::string& text, std::string& error);
    // Reads and parses a regular file of at most kMaxFileBytes; false with the reason in
    // error for anything else (missing, unreadable, a folder or device, too large).
    bool loadFile(const std::string& path, std::string& error);
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    void step(float dt, Driver& driver);
    bool finished() const { return next_ >= commands_.size() && phase_ == Phase::Idle; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    enum class Phase { Idle, Waiting, TapDown, Dragging };

    std::vector<Command> commands_;
    size_t next_ = 0;
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0;
    const Command* current_ = nullptr;
};
