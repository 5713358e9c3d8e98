#include "platform/nodes/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/CoverList.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"

namespace pf {

namespace {

constexpr int kMaxSide = 8192;

// The worker threads of saves in flight. Finished ones are joined when the next save starts;
// waitForSaves joins them all. Never destroyed, so a worker finishing during the process's
// exit still finds it.
struct SaveWorkers {
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex;
    std::vector<Worker> threads;

    // Joins the workers that have finished (the caller holds the mutex).
    void reapFinished() {
        auto finished = [](Worker& w) {
            if (!w.done->load()) return false;
            if (w.thread.joinable()) w.thread.join();
            return true;
        };
        threads.erase(std::remove_if(threads.begin(), threads.end(), finished), threads.end());
    }
};

SaveWorkers& workers() {
    static SaveWorkers* saves = new SaveWorkers();
    return *saves;
}

}  // namespace

// A save's completion: the render texture (kept alive until then) and the caller's callback.
struct RenderTexture::PendingSave {
    RefPtr<RenderTexture> self;
    SaveCallback callback;
};

RenderTexture* RenderTexture::create(int width, int height) {
    return pf::createWith<RenderTexture>(&RenderTexture::initWithSize, width, height);
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    if (!Node::init()) return false;
    texture_ = Texture2D::createBlank(width, height, Color4B(0, 0, 0, 0));
    if (!texture_) return false;
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (sprite_ == nullptr) return false;
    sprite_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(sprite_);
    setContentSize(Size(float(width), float(height)));
    return true;
}

RenderTexture::~RenderTexture() {
    if (drawing_ && drawingWith_ != nullptr) drawingWith_->endRenderTarget();
}

void RenderTexture::begin() {
    beginWithClear(0, 0, 0, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (drawing_) {
        log("RenderTexture: begin while already drawing; ignored");
        return;
    }
    clearColor_ = Color4F(r, g, b, a);
    drawing_ = true;
    drawingWith_ = Director::getInstance()->getRenderer();
    if (drawingWith_ != nullptr) {
        drawingWith_->beginRenderTarget(texture_.get(), clearColor_);
    } else {
        clear(r, g, b, a);
    }
}

void RenderTexture::render(Node* node) {
    if (!drawing_ || node == nullptr || drawingWith_ == nullptr) return;
    CoverList::DrawingRoot root(node);
    node->visit(*drawingWith_, AffineTransform::IDENTITY);
}

void RenderTexture::end() {
    if (!drawing_) return;
    if (drawingWith_ != nullptr) drawingWith_->endRenderTarget();
    drawing_ = false;
    drawingWith_ = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    Image& image = texture_->getMutableImage();
    if (image.empty()) return;  // uploaded by a backend: only a render pass can clear it
    Color4B c(Color4F(r, g, b, a));
    uint8_t* px = image.data();
    for (size_t i = 0; i < image.dataSize(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    texture_->dirty = true;
}

bool RenderTexture::readPixels(Image& out) {
    if (Renderer* renderer = Director::getInstance()->getRenderer()) {
        if (renderer->readRenderTarget(texture_.get(), out) && !out.empty()) return true;
    }
    // Never drawn by a backend: the texture's own pixels are the picture.
    const Image& own = texture_->getImage();
    if (own.empty()) return false;
    out = own;
    return true;
}

bool RenderTexture::saveToFile(const std::string& name, Image::Format format, const SaveCallback& callback) {
    Image pixels;
    if (name.empty() || !readPixels(pixels)) {
        log("RenderTexture: nothing to save to \"%s\"", name.c_str());
        return false;
    }
    if (format == Image::Format::Jpeg) pixels.dropAlpha();
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->resolveWritePath(name);
    Scheduler* scheduler = Director::getInstance()->getScheduler();

    // What the completion needs on the game thread. The worker only passes it on: it is moved
    // into the queued function, so its last owner (and this render texture's release) is
    // always on the game thread, whether the completion runs or is discarded at a reset.
    auto pending = std::make_shared<PendingSave>();
    pending->self = this;
    pending->callback = callback;

    SaveWorkers& saves = workers();
    std::lock_guard<std::mutex> lock(saves.mutex);
    saves.reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread worker([pending = std::move(pending), pixels = std::move(pixels), format, fullPath,
                            scheduler, files, done]() mutable {
            std::vector<uint8_t> bytes = pixels.encode(format, 90);
            const bool ok = !bytes.empty() && files->writeDataToFile(bytes.data(), bytes.size(), fullPath);
            if (!ok) log("RenderTexture: saving \"%s\" failed", fullPath.c_str());
            scheduler->performFunctionInGameThread([pending = std::move(pending), ok, fullPath]() {
                if (pending->callback) pending->callback(pending->self.get(), ok ? fullPath : std::string());
            });
            done->store(true);
        });
        saves.threads.push_back(SaveWorkers::Worker{std::move(worker), std::move(done)});
    } catch (const std::system_error& e) {
        log("RenderTexture: cannot start the save of \"%s\": %s", fullPath.c_str(), e.what());
        return false;
    }
    return true;
}

void RenderTexture::waitForSaves() {
    SaveWorkers& saves = workers();
    std::vector<SaveWorkers::Worker> running;
    {
        std::lock_guard<std::mutex> lock(saves.mutex);
        running.swap(saves.threads);
    }
    for (SaveWorkers::Worker& w : running)
        if (w.thread.joinable()) w.thread.join();
}

}  // namespace pf
