#include "platform/nodes/RenderTexture.h"

#include <thread>

#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Sprite.h"
#include "platform/render/Renderer.h"

namespace pf {

namespace {
constexpr int kMaxSide = 8192;
}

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

    retain();  // released on the game thread once the callback has run
    std::thread([this, pixels = std::move(pixels), format, fullPath, callback, scheduler, files]() {
        std::vector<uint8_t> bytes = pixels.encode(format, 90);
        bool ok = !bytes.empty() && files->writeDataToFile(bytes.data(), bytes.size(), fullPath);
        if (!ok) log("RenderTexture: saving \"%s\" failed", fullPath.c_str());
        scheduler->performFunctionInGameThread([this, ok, fullPath, callback]() {
            if (callback) callback(this, ok ? fullPath : std::string());
            release();
        });
    }).detach();
    return true;
}

}  // namespace pf
