#pragma once
// Ref: the intrusive reference count shared by every platform object that the scene graph,
// caches or actions hold (nodes, actions, listeners, textures, touches).
//
// A new object starts with a count of 1, owned by whoever created it. `create()` functions
// hand that first reference to the AutoreleasePool (`autorelease()`), which releases it after
// the current frame: an object nobody retained by then is destroyed. Anything that keeps an
// object beyond the frame retains it (a parent retains its children, RefPtr retains what it
// points to) and releases it when done. Game thread only: counts are not atomic.

namespace pf {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object deletes itself when the count reaches zero.
    void release();
    // Hands one reference to the autorelease pool, which releases it after this frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

}  // namespace pf
