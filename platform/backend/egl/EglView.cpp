/*
 * Collects host input between frames and replays it in order of arrival when pollEvents runs.
 * Touches and back keys share one queue, so their order relative to each other is kept.
 */
#include "platform/backend/egl/EglView.h"

#include "platform/backend/egl/EglSurface.h"

namespace pf {

void EglView::setFrameSize(const Size& size) {
    frameSize_ = size;
    updateDesignResolution();
}

void EglView::queueTouch(TouchKind kind, int id, float px, float py) {
    Input in;
    in.kind = kind;
    in.id = id;
    in.x = px;
    in.y = py;
    queue_.push_back(in);
}

void EglView::queueBackKey() {
    Input in;
    in.key = true;
    queue_.push_back(in);
}

void EglView::pollEvents() {
    // Input queued by a handler of this very delivery waits for the next frame.
    std::vector<Input> pending;
    // The swap also leaves queue_ empty and keeps the loop valid while handlers add to it.
    pending.swap(queue_);
    for (const Input& in : pending) {
        // Keys are tested first, because a key entry still carries the default kind Began and
        // would otherwise be delivered as a touch at 0, 0.
        if (in.key) {
            handleKey(KeyCode::BACK, true);
            handleKey(KeyCode::BACK, false);
            continue;
        }
        switch (in.kind) {
            case TouchKind::Began:
                handleTouchBegan(in.id, in.x, in.y);
                break;
            case TouchKind::Moved:
                handleTouchMoved(in.id, in.x, in.y);
                break;
            case TouchKind::Ended:
                handleTouchEnded(in.id, in.x, in.y);
                break;
            case TouchKind::Cancelled:
                handleTouchCancelled(in.id, in.x, in.y);
                break;
        }
    }
}

void EglView::present() {
    // The hook is optional, and calling an empty std::function would throw.
    if (beforePresent_) beforePresent_();
    surface_.swap();
    ++presented_;
}

}  // namespace pf
