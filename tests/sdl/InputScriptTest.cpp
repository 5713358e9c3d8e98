// Input scripts of the desktop program: parsing and what each frame delivers.
#include "host/desktop/InputScript.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Records what the script did, one line per effect, tagged with the frame.
class Recorder : public InputScript::Driver {
public:
    // The loop in run() uses this as its counter, so each event carries the index, from 0, of the
    // step() call that caused it.
    int frame = 0;
    std::vector<std::string> events;
    void touchBegan(const pf::Vec2& p) override { add("began", p); }
    void touchMoved(const pf::Vec2& p) override { add("moved", p); }
    void touchEnded(const pf::Vec2& p) override { add("ended", p); }
    void backKey() override { events.push_back(std::to_string(frame) + " back"); }
    void key(pf::KeyCode code) override {
        events.push_back(std::to_string(frame) + " key " + pf::keyCodeName(code));
    }
    // This and the two calls below only record themselves: no level is played and no file is
    // written, so bare names such as s.png leave nothing on disk.
    void solve() override { events.push_back(std::to_string(frame) + " solve"); }
    void dump(const std::string& f) override { events.push_back(std::to_string(frame) + " dump " + f); }
    void screenshot(const std::string& f) override { events.push_back(std::to_string(frame) + " shot " + f); }

private:
    void add(const char* what, const pf::Vec2& p) {
        char s[96];
        // Coordinates are rounded to whole units, so a small float error in a drag's interpolation
        // still prints as 75 and the expected strings stay exact.
        std::snprintf(s, sizeof s, "%d %s %.0f %.0f", frame, what, p.x, p.y);
        events.push_back(s);
    }
};

// Parses text, then steps it for the given number of frames of dt seconds. The count must be large
// enough for the script to finish, and spare frames show that nothing more is delivered
// afterwards.
std::vector<std::string> run(const std::string& text, int frames, float dt) {
    InputScript script;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need
    // a void function.
    EXPECT_TRUE(script.parse(text, error)) << error;
    Recorder r;
    for (r.frame = 0; r.frame < frames; ++r.frame) script.step(dt, r);
    EXPECT_TRUE(script.finished());
    return r.events;
}

}  // namespace

TEST(InputScript, RejectsMalformedLinesWithTheirNumber) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"wait", "line 1"},
        {"wait -1", "line 1"},
        {"tap 1", "line 1"},
        {"# comment\n\ntap 1 2 3", "line 3"},
        {"drag 0 0 1 1", "line 1"},
        {"key home", "line 1"},
        {"dump", "line 1"},
        {"wait 1\nsolve now", "line 2"},
        {"wait 1\nfly 2", "unknown command \"fly\""},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        // Parsing is all or nothing: in "wait 1\nsolve now" the valid first line isn't kept
        // either.
        EXPECT_TRUE(script.commands().empty());
    }
}

TEST(InputScript, LoadsOnlyARegularFileOfAtMostTheLimit) {
    // mkdtemp writes the generated name over the X's, so this must be a writable array, not a
    // pointer to a literal.
    char dir[] = "/tmp/lumo-script-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string root = dir;
    // Comment lines up to a given size, ending with one command.
    const auto writeScript = [](const std::string& path, size_t bytes) {
        // bytes must exceed the 7 of this last line, or the subtraction below leaves no filler or
        // wraps around.
        const std::string last = "wait 1\n";
        std::string text(bytes - last.size(), '#');
        for (size_t at = 79; at < text.size(); at += 80) text[at] = '\n';
        // Without this newline the command would run on from a comment and vanish. For 1048576
        // bytes the filler is 1048569 long, so its last line is 8 '#' and this newline.
        text.back() = '\n';
        std::ofstream(path, std::ios::binary) << text << last;
    };
    // The limit is inclusive: a file of exactly this size loads, one byte more is refused.
    writeScript(root + "/limit.txt", InputScript::kMaxFileBytes);
    writeScript(root + "/big.txt", InputScript::kMaxFileBytes + 1);
    ASSERT_EQ(mkdir((root + "/folder").c_str(), 0755), 0);
    const struct {
        std::string path;
        const char* error;  // a part of the error, or "" when the file loads
    } cases[] = {
        {root + "/limit.txt", ""},
        {root + "/big.txt", "is larger than 1048576 bytes"},
        {"/dev/zero", "is not a regular file"},
        {root + "/folder", "is not a regular file"},
        {root + "/missing.txt", "cannot read"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        const bool loaded = script.loadFile(c.path, error);
        if (*c.error == 0) {
            EXPECT_TRUE(loaded) << c.path << ": " << error;
            // One command means the filler gave none and the file was read to its very end.
            EXPECT_EQ(script.commands().size(), 1u) << c.path;
        } else {
            EXPECT_FALSE(loaded) << c.path;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.path << " -> " << error;
            EXPECT_NE(error.find(c.path), std::string::npos) << "the error names the file: " << error;
            EXPECT_TRUE(script.commands().empty()) << c.path;
        }
    }
    EXPECT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

// The name is the rest of the line: inner spaces stay, the two trailing ones are dropped.
TEST(InputScript, FileNamesMayContainSpaces) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("screenshot out dir/shot 1.png  \n", error)) << error;
    ASSERT_EQ(script.commands().size(), 1u);
    EXPECT_EQ(script.commands()[0].file, "out dir/shot 1.png");
}

// A tap takes two frames, and the commands after it run in the frame of its release. "key back"
// arrives through backKey(), not key().
TEST(InputScript, TapReleasesOnTheNextFrame) {
    auto events = run("tap 10 20\nkey back\ndump a.json", 3, 1.0f / 60);
    const std::vector<std::string> expected = {"0 began 10 20", "1 ended 10 20", "1 back", "1 dump a.json"};
    EXPECT_EQ(events, expected);
}

TEST(InputScript, PlayKeysByName) {
    // A single frame is enough for all ten, since a key command uses no time.
    auto events =
        run("key tab\nkey left\nkey right\nkey up\nkey down\nkey enter\nkey space\nkey z\nkey r\nkey h", 1,
            1.0f / 60);
    const std::vector<std::string> expected = {
        "0 key TAB",   "0 key LEFT_ARROW", "0 key RIGHT_ARROW", "0 key UP_ARROW", "0 key DOWN_ARROW",
        "0 key ENTER", "0 key SPACE",      "0 key Z",           "0 key R",        "0 key H"};
    EXPECT_EQ(events, expected);
}

TEST(InputScript, WaitCountsGameTime) {
    // 0.5 s at 0.1 s per frame: the screenshot comes five frames after the wait starts.
    auto events = run("wait 0.5\nscreenshot s.png", 7, 0.1f);
    const std::vector<std::string> expected = {"5 shot s.png"};
    EXPECT_EQ(events, expected);
}

// The press takes frame 0, then each frame covers 0.1 / 0.4 of the line, a step of (25, 50). Frame
// 4 reaches the end, releases and already starts the tap.
TEST(InputScript, DragMovesAlongTheLineAndEndsAtItsEnd) {
    auto events = run("drag 0 0 100 200 0.4\ntap 5 5", 7, 0.1f);
    const std::vector<std::string> expected = {"0 began 0 0",    "1 moved 25 50",   "2 moved 50 100",
                                               "3 moved 75 150", "4 moved 100 200", "4 ended 100 200",
                                               "4 began 5 5",    "5 ended 5 5"};
    EXPECT_EQ(events, expected);
}

// A zero wait uses no frame, so the drag begins in frame 0. A zero drag still releases one frame
// later, after a single move straight to its end.
TEST(InputScript, ZeroLengthDragAndWaitDoNotStall) {
    auto events = run("wait 0\ndrag 1 1 9 9 0\nkey back", 3, 0.1f);
    const std::vector<std::string> expected = {"0 began 1 1", "1 moved 9 9", "1 ended 9 9", "1 back"};
    EXPECT_EQ(events, expected);
}

TEST(InputScript, SolveRunsInItsFrameAndTheNextCommandsFollowIt) {
    // The driver's solve plays the level itself; the script goes on in the same frame.
    auto events = run("tap 1 2\nsolve\nscreenshot done.png\nwait 0.2\n  solve  \ndump d.json", 5, 0.1f);
    // The wait starts in frame 1 and lasts two frames of 0.1 s, so the second solve, accepted
    // despite the spaces around it, comes in frame 3.
    const std::vector<std::string> expected = {"0 began 1 2",     "1 ended 1 2", "1 solve",
                                               "1 shot done.png", "3 solve",     "3 dump d.json"};
    EXPECT_EQ(events, expected);
}
