#pragma once
// EglView: the View of the EGL backend, fed by the host that owns the surface and the frame
// loop (the Java host's activity).
//
// The frame size is what the host last reported for its surface. Input arrives from the host
// between frames, in surface pixels with the origin at the top-left and y growing down (as
// Android reports touches); it is queued and delivered at the next frame's input step through
// View::handle…, which maps it to design units (y up). The back key is one press and release.
//
// present() runs the before-present hook (pixels read back then are the frame just drawn,
// before the swap) and swaps the surface. Does not own the surface (EglBackend does). Game
// thread only.

#include <functional>
#include <vector>

#include "platform/core/View.h"

namespace pf {

class EglSurface;

class EglView : public View {
public:
    explicit EglView(EglSurface& surface) : surface_(surface) {}

    Size getFrameSize() const override { return frameSize_; }
    // The host's surface changed size; the design mapping follows.
    void setFrameSize(const Size& size);
    void pollEvents() override;
    void present() override;

    enum class TouchKind { Began, Moved, Ended, Cancelled };
    // Queues input for the next frame (surface pixels, top-left origin, y down).
    void queueTouch(TouchKind kind, int id, float px, float py);
    void queueBackKey();
    size_t getQueuedInputCount() const { return queue_.size(); }

    void setBeforePresent(std::function<void()> hook) { beforePresent_ = std::move(hook); }
    unsigned long getPresentedFrames() const { return presented_; }

private:
    struct Input {
        bool key = false;
        TouchKind kind = TouchKind::Began;
        int id = 0;
        float x = 0, y = 0;
    };
    EglSurface& surface_;
    Size frameSize_;
    std::vector<Input> queue_;
    std::function<void()> beforePresent_;
    unsigned long presented_ = 0;
};

}  // namespace pf
