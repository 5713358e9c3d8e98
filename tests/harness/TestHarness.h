#pragma once
// TestHarness: runs the platform headless for one test, the way a player would meet it.
//
// Construction makes a fresh temporary writable directory, sets the packaged-asset search
// paths, fixes the clock and the random seed, sets the device language, installs a
// HeadlessBackend with the given frame size (and design resolution, if given) and starts
// capturing the log. Destruction resets the Director (every scene exits and is cleaned up),
// uninstalls the backend, restores the system clock and removes the directory.
//
// Frames are stepped with a fixed dt of 1/60 s, and the fixed clock advances with them.
// Input goes through the backend's own path: a touch at a design point is converted to frame
// pixels, queued in the HeadlessView and delivered at the next frame's input step (the touch
// helpers step that frame). One harness at a time (the platform is a set of singletons).
// Game thread only; the log capture is thread-safe.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Types.h"
#include "platform/core/KeyCode.h"

namespace pf {
class Node;
class Scene;
}  // namespace pf

namespace pftest {

struct HarnessOptions {
    pf::Size frameSize{1080, 1920};
    // Zero: none set (the game's launch sets it); otherwise applied with the cover policy.
    pf::Size designSize{0, 0};
    // Search paths for packaged assets; the build's asset folder is always added last.
    std::vector<std::string> assetDirs;
    double clockStart = 1700000000.0;  // 2023-11-14 22:13:20 UTC
    uint32_t seed = 1;
    std::string language = "en";
    // Keep the temporary directory after the test (for inspection).
    bool keepFiles = false;
    // Also print log lines to stderr.
    bool logToStderr = false;
};

class TestHarness {
public:
    static constexpr float kFrameDt = 1.0f / 60.0f;

    explicit TestHarness(const HarnessOptions& options = HarnessOptions());
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    // The temporary writable directory (ends with '/'), and its parent (free for the test).
    const std::string& writablePath() const { return writablePath_; }
    const std::string& tempRoot() const { return tempRoot_; }

    pf::HeadlessBackend& backend() { return *backend_; }
    pf::HeadlessRenderer& renderer() { return backend_->renderer(); }
    pf::RecordingAudioDevice& audio() { return backend_->audio(); }

    // Runs scene as the first (or next) scene and steps one frame so that it is on stage.
    void runScene(pf::Scene* scene);
    pf::Scene* runningScene() const;

    // Steps frames of 1/60 s.
    void step(int frames = 1);
    // Steps as many frames as it takes for `seconds` to elapse.
    void stepSeconds(double seconds);

    // Touch input at design coordinates; each call steps the frame that delivers it.
    void touchBegin(const pf::Vec2& at, int id = 0);
    void touchMove(const pf::Vec2& to, int id = 0);
    void touchEnd(const pf::Vec2& at, int id = 0);
    void touchCancel(const pf::Vec2& at, int id = 0);
    // Begin and end at one point (two frames).
    void tap(const pf::Vec2& at, int id = 0);
    // Begin at `from`, `moves` evenly spaced moves to `to`, end there.
    void drag(const pf::Vec2& from, const pf::Vec2& to, int moves = 5, int id = 0);
    // Key press and release, one frame each.
    void pressKey(pf::KeyCode key);
    void pressBack() { pressKey(pf::KeyCode::BACK); }

    // Depth-first search in drawing order from root (the running scene by default).
    pf::Node* findByTag(int tag, pf::Node* root = nullptr) const;
    pf::Node* findByName(const std::string& name, pf::Node* root = nullptr) const;
    pf::Node* findByKind(const std::string& kind, pf::Node* root = nullptr) const;
    std::vector<pf::Node*> findAllByKind(const std::string& kind, pf::Node* root = nullptr) const;

    // Lines logged since the harness started (or the last clearLog).
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;
    void clearLog();

    // The running scene as JSON text.
    std::string dumpScene() const;

    // Ends the "process" as a restart would: every scene exits, timers, actions and listeners
    // go, the key-value store forgets its memory; files, clock and backend stay. The caller then
    // starts its application again.
    void simulateRestart();

private:
    void queueTouch(int kind, const pf::Vec2& at, int id);

    HarnessOptions options_;
    std::string tempRoot_;
    std::string writablePath_;
    std::unique_ptr<pf::HeadlessBackend> backend_;
    struct LogCapture {
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<LogCapture> log_;
};

}  // namespace pftest
