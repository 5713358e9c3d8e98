#pragma once
// FadeIn: fades its node from its current opacity to fully opaque (255) over a duration.

#include "platform/actions/FadeTo.h"

namespace pf {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace pf
