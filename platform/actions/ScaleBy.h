#pragma once
// ScaleBy: multiplies its node's scale by the given factors over a duration.

#include "platform/actions/ScaleTo.h"

namespace pf {

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1, byY_ = 1;
};

}  // namespace pf
