/*
 * Stores input handed in by the caller in one queue and, when pollEvents runs, replays it in the
 * order it was queued through the handlers inherited from View. Until then a queued event has no
 * effect. A new frame size does not wait for the queue: it applies at once.
 */
#include "platform/backend/headless/HeadlessView.h"

namespace pf {

void HeadlessView::setFrameSize(const Size& size) {
    frameSize_ = size;
    // The mapping from frame to design coordinates depends on the frame size, so it is recomputed
    // with each change.
    updateDesignResolution();
}

void HeadlessView::queueTouch(InputKind kind, int id, float px, float py) {
    queue_.push_back(Input{kind, id, px, py, KeyCode::NONE});
}

void HeadlessView::queueKey(KeyCode key, bool pressed) {
    queue_.push_back(Input{pressed ? InputKind::KeyPressed : InputKind::KeyReleased, 0, 0, 0, key});
}

void HeadlessView::queueScroll(float dx, float dy, float px, float py) {
    queue_.push_back(Input{InputKind::Scroll, 0, px, py, KeyCode::NONE, dx, dy});
}

void HeadlessView::pollEvents() {
    // The swap empties queue_ before a handler runs, so a handler that queues input cannot
    // invalidate the vector being walked.
    std::vector<Input> batch;
    batch.swap(queue_);  // input queued by a callback waits for the next frame
    for (const Input& in : batch) {
        switch (in.kind) {
            case InputKind::TouchBegan:
                handleTouchBegan(in.id, in.x, in.y);
                break;
            case InputKind::TouchMoved:
                handleTouchMoved(in.id, in.x, in.y);
                break;
            case InputKind::TouchEnded:
                handleTouchEnded(in.id, in.x, in.y);
                break;
            case InputKind::TouchCancelled:
                handleTouchCancelled(in.id, in.x, in.y);
                break;
            case InputKind::KeyPressed:
                handleKey(in.key, true);
                break;
            case InputKind::KeyReleased:
                handleKey(in.key, false);
                break;
            case InputKind::Scroll:
                handleMouseScroll(in.dx, in.dy, in.x, in.y);
                break;
        }
    }
}

}  // namespace pf
