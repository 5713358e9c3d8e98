#pragma once
// RemoveSelf: removes its node from its parent (with cleanup by default: the node's actions,
// this sequence included, stop there).

#include "platform/actions/Action.h"

namespace pf {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    bool cleanup_ = true;
};

}  // namespace pf
