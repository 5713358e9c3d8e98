/*
 * Puts the platform's singletons into a known state, drives them frame by frame and restores them
 * at the end. The input helpers end in step(), which advances the fixed clock and then the
 * backend, so a touch or key has had its frame when the helper returns. The find functions share
 * one depth-first walk over the scene. The log hook writes to a capture guarded by a mutex, which
 * the log functions read.
 */
#include "tests/harness/TestHarness.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioEngine.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/SceneDump.h"
#include "platform/io/FileUtils.h"
#include "platform/io/UserDefault.h"
#include "platform/scene/Scene.h"

namespace pftest {

using pf::Director;
using pf::Node;

TestHarness::TestHarness(const HarnessOptions& options)
    : options_(options), log_(std::make_shared<LogCapture>()) {
    // The hook holds a weak reference, so a line logged after the capture is gone is dropped
    // rather than written to freed memory.
    std::weak_ptr<LogCapture> weak = log_;
    pf::setLogHook([weak](const std::string& line) {
        if (auto capture = weak.lock()) {
            std::lock_guard<std::mutex> lock(capture->mutex);
            capture->lines.push_back(line);
        }
    });
    pf::setLogToStderr(options_.logToStderr);

    char pattern[] = "/tmp/lumo-test-XXXXXX";
    if (char* dir = ::mkdtemp(pattern)) tempRoot_ = dir;
    writablePath_ = tempRoot_ + "/writable/";

    pf::FileUtils* fu = pf::FileUtils::getInstance();
    fu->setBeforeRenameHookForTesting(nullptr);
    fu->setWritablePath(writablePath_);
    std::vector<std::string> search = options_.assetDirs;
    search.push_back(LUMO_TEST_ASSET_DIR);
    fu->setSearchPaths(search);
    // Reloaded after the writable path has changed, so values an earlier test left in memory do
    // not carry over.
    pf::UserDefault::getInstance()->reload();

    pf::Clock::setFixed(options_.clockStart);
    pf::randomSeed(options_.seed);
    pf::Application::setCurrentLanguageCode(options_.language);

    Director::getInstance()->reset();
    pf::AudioEngine::reset();
    backend_ = std::make_unique<pf::HeadlessBackend>(options_.frameSize);
    pf::installBackend(*backend_);
    if (options_.designSize.width > 0 && options_.designSize.height > 0)
        Director::getInstance()->setDesignResolutionSize(
            options_.designSize.width, options_.designSize.height, pf::ResolutionPolicy::Cover);
}

TestHarness::~TestHarness() {
    // Scenes exit while the backend is still installed; objects waiting in the autorelease pool
    // are also released before backend_ goes.
    Director::getInstance()->reset();
    pf::uninstallBackend();
    pf::AudioEngine::reset();
    pf::AutoreleasePool::getInstance().clear();
    backend_.reset();
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    pf::UserDefault::getInstance()->reload();
    pf::Clock::useSystem();
    pf::setLogHook(nullptr);
    pf::setLogToStderr(true);
    if (!options_.keepFiles && !tempRoot_.empty()) pf::FileUtils::getInstance()->removeDirectory(tempRoot_);
}

void TestHarness::runScene(pf::Scene* scene) {
    Director::getInstance()->runWithScene(scene);
    step(1);
}

pf::Scene* TestHarness::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

void TestHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code running in this frame reads the frame's own time.
        pf::Clock::advance(kFrameDt);
        backend_->step(kFrameDt);
    }
}

void TestHarness::stepSeconds(double seconds) {
    // Rounds up to whole frames: 0.02 s is about 1.2 frames and gives 2. The small subtraction
    // keeps a quotient a hair above a whole number from costing one frame more. Zero or negative
    // time steps nothing.
    int frames = static_cast<int>(std::ceil(seconds / kFrameDt - 1e-6));
    step(frames > 0 ? frames : 0);
}

void TestHarness::queueTouch(int kind, const pf::Vec2& at, int id) {
    pf::Vec2 px = backend_->view().designToFrame(at);
    backend_->view().queueTouch(static_cast<pf::HeadlessView::InputKind>(kind), id, px.x, px.y);
    step(1);
}

void TestHarness::touchBegin(const pf::Vec2& at, int id) {
    queueTouch(static_cast<int>(pf::HeadlessView::InputKind::TouchBegan), at, id);
}
void TestHarness::touchMove(const pf::Vec2& to, int id) {
    queueTouch(static_cast<int>(pf::HeadlessView::InputKind::TouchMoved), to, id);
}
void TestHarness::touchEnd(const pf::Vec2& at, int id) {
    queueTouch(static_cast<int>(pf::HeadlessView::InputKind::TouchEnded), at, id);
}
void TestHarness::touchCancel(const pf::Vec2& at, int id) {
    queueTouch(static_cast<int>(pf::HeadlessView::InputKind::TouchCancelled), at, id);
}

void TestHarness::tap(const pf::Vec2& at, int id) {
    touchBegin(at, id);
    touchEnd(at, id);
}

void TestHarness::drag(const pf::Vec2& from, const pf::Vec2& to, int moves, int id) {
    touchBegin(from, id);
    // With 5 moves from x 0 to x 100 the touch visits 20, 40, 60, 80 and 100, then ends at 100: 7
    // frames with the begin and the end. With 0 moves the loop, and so the division, is skipped.
    for (int i = 1; i <= moves; ++i) touchMove(from.lerp(to, static_cast<float>(i) / moves), id);
    touchEnd(to, id);
}

void TestHarness::pressKey(pf::KeyCode key) {
    backend_->view().queueKey(key, true);
    step(1);
    backend_->view().queueKey(key, false);
    step(1);
}

namespace {
template <typename Pred>
void collect(Node* node, const Pred& pred, std::vector<Node*>& out, bool firstOnly) {
    // A null node yields no match, which covers a search with no scene. In firstOnly mode the
    // second test makes the remaining siblings on each level return at once after a match.
    if (!node || (firstOnly && !out.empty())) return;
    // The node is tested before its children, so root itself can match and a parent comes before
    // its descendants.
    if (pred(node)) {
        out.push_back(node);
        if (firstOnly) return;
    }
    for (Node* child : node->getChildren()) collect(child, pred, out, firstOnly);
}

template <typename Pred>
Node* findFirst(Node* root, const Pred& pred) {
    std::vector<Node*> out;
    collect(root, pred, out, true);
    return out.empty() ? nullptr : out.front();
}

Node* rootOr(Node* root) {
    if (root) return root;
    return Director::getInstance()->getRunningOrEnteringScene();
}
}  // namespace

Node* TestHarness::findByTag(int tag, Node* root) const {
    return findFirst(rootOr(root), [&](Node* n) { return n->getTag() == tag; });
}

Node* TestHarness::findByName(const std::string& name, Node* root) const {
    return findFirst(rootOr(root), [&](Node* n) { return n->getName() == name; });
}

Node* TestHarness::findByKind(const std::string& kind, Node* root) const {
    return findFirst(rootOr(root), [&](Node* n) { return n->getDescriptionKind() == kind; });
}

std::vector<Node*> TestHarness::findAllByKind(const std::string& kind, Node* root) const {
    std::vector<Node*> out;
    collect(
        rootOr(root), [&](Node* n) { return n->getDescriptionKind() == kind; }, out, false);
    return out;
}

std::vector<std::string> TestHarness::logLines() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    // Returns a copy, made under the lock, so the caller can read it while other threads log.
    return log_->lines;
}

bool TestHarness::logContains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    // Lines are searched one by one, so text that spans two lines is not found.
    for (const auto& line : log_->lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void TestHarness::clearLog() {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->lines.clear();
}

std::string TestHarness::dumpScene() const {
    return pf::SceneDump::dumpRunningScene();
}

void TestHarness::simulateRestart() {
    Director* director = Director::getInstance();
    director->reset();
    pf::AudioEngine::reset();
    pf::UserDefault::getInstance()->reload();
    // The existing backend_ is installed again after the reset, in the constructor's order, and
    // the design size follows it.
    pf::installBackend(*backend_);
    if (options_.designSize.width > 0 && options_.designSize.height > 0)
        director->setDesignResolutionSize(options_.designSize.width, options_.designSize.height,
                                          pf::ResolutionPolicy::Cover);
}

}  // namespace pftest
