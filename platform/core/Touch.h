#pragma once
// Touch: one finger on the screen, from touch-began to touch-ended/cancelled. Locations are
// in design units (world space, y up). The EventDispatcher owns the touches it dispatches;
// retain one to keep it beyond the callback. Game thread only.

#include "platform/base/Ref.h"
#include "platform/base/Vec2.h"

namespace pf {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    // Location minus previous location.
    Vec2 getDelta() const { return location_ - previous_; }

    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int id_;
    Vec2 location_, previous_, start_;
};

}  // namespace pf
