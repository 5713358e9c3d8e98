#pragma once
// HeadlessView: a view without a window. Its frame size is given by the caller; input is
// queued by the caller (in frame pixels, like a window system reports it) and delivered at the
// next frame's input step, through the same View::handle… path a real backend uses.
// Presenting counts frames. Game thread only.

#include <vector>

#include "platform/core/View.h"

namespace pf {

class HeadlessView : public View {
public:
    explicit HeadlessView(const Size& frameSize) : frameSize_(frameSize) {}

    Size getFrameSize() const override { return frameSize_; }
    void setFrameSize(const Size& size);
    void pollEvents() override;
    void present() override { ++presented_; }
    unsigned long getPresentedFrames() const { return presented_; }

    enum class InputKind {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyPressed,
        KeyReleased,
        Scroll
    };
    // Queues input for the next frame (pixels, top-left origin).
    void queueTouch(InputKind kind, int id, float px, float py);
    void queueKey(KeyCode key, bool pressed);
    // A mouse-wheel turn (dy > 0 away from the user) with the pointer at (px, py).
    void queueScroll(float dx, float dy, float px, float py);
    size_t getQueuedInputCount() const { return queue_.size(); }

private:
    struct Input {
        InputKind kind;
        int id;
        float x, y;
        KeyCode key;
        float dx = 0, dy = 0;
    };
    Size frameSize_;
    std::vector<Input> queue_;
    unsigned long presented_ = 0;
};

}  // namespace pf
