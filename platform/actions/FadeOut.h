#pragma once
// FadeOut: fades its node from its current opacity to fully transparent (0) over a duration.

#include "platform/actions/FadeTo.h"

namespace pf {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace pf
