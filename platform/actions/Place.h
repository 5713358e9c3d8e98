#pragma once
// Place: puts its node at a position at the moment it is reached.

#include "platform/actions/Action.h"
#include "platform/base/Vec2.h"

namespace pf {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

}  // namespace pf
