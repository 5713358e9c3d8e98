#pragma once
// RenderTexture: a texture that nodes can be drawn into (screenshots for sharing), and a
// node that shows it (a sprite child; content size = the target size).
//
// Use: begin() or beginWithClear(r, g, b, a); visit nodes — render(node) draws a node with its
// own transform as if the target were the screen, design point (0, 0) at its lower-left
// corner; end(). Outside a frame this draws through the Director's renderer; with no renderer
// installed nothing is drawn and the target keeps its clear colour.
//
// saveToFile(name, format, callback): reads the pixels back on the game thread, then a worker
// thread encodes them (JPEG without alpha, or PNG) and writes the file atomically under the
// writable directory (a temporary file renamed over it: a failed save leaves the old file
// as it was); the callback runs afterwards on the game thread (through the Scheduler's queue)
// with this render texture and the full path written, or "" when the save failed. The render
// texture is kept alive until the callback has run or been dropped. The worker touches only
// its own copy of the pixels, the file and the Scheduler's queue; nodes, references and the
// callback stay on the game thread. Saves in flight are joined by waitForSaves, which
// Director::reset calls before it drops the queued completions, so no worker outlives what
// it reports to.

#include <functional>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/resources/Image.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Node.h"

namespace pf {

class Sprite;

class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture* renderTexture, const std::string& fullPath)>;

    // A target of width × height pixels (one pixel per design unit); null for a bad size.
    static RenderTexture* create(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws node (and its subtree) into the target; only between begin and end.
    void render(Node* node);
    void end();
    // Clears the target to a colour at once (outside begin/end).
    void clear(float r, float g, float b, float a);

    // Saves as name in the writable directory ("shot.jpg"; an absolute path is used as is).
    bool saveToFile(const std::string& name, Image::Format format, const SaveCallback& callback);
    bool saveToFile(const std::string& name, bool isJpeg, const SaveCallback& callback) {
        return saveToFile(name, isJpeg ? Image::Format::Jpeg : Image::Format::Png, callback);
    }
    // Blocks until every save started so far has written its file (or failed) and queued its
    // completion. Game thread.
    static void waitForSaves();
    // The target's current pixels, read back (the clear colour in the headless backend).
    bool readPixels(Image& out);

    Texture2D* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }
    bool isDrawing() const { return drawing_; }

    std::string getDescriptionKind() const override { return "RenderTexture"; }

protected:
    RenderTexture() = default;
    friend CreateAccess;
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

private:
    struct PendingSave;

    RefPtr<Texture2D> texture_;
    Sprite* sprite_ = nullptr;  // child
    Renderer* drawingWith_ = nullptr;
    bool drawing_ = false;
    Color4F clearColor_{0, 0, 0, 0};
};

}  // namespace pf
