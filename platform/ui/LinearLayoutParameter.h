#pragma once
// LinearLayoutParameter: margins plus the gravity a widget takes across the stacking
// direction of an HBox (TOP, BOTTOM, CENTER_VERTICAL) or a VBox (LEFT, RIGHT,
// CENTER_HORIZONTAL). NONE means top in an HBox and left in a VBox. Game thread only.

#include "platform/ui/LayoutParameter.h"

namespace pf {

class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { gravity_ = gravity; }
    LinearGravity getGravity() const { return gravity_; }
    Type getLayoutType() const override { return Type::LINEAR; }
    LayoutParameter* clone() const override;

protected:
    LinearLayoutParameter() = default;

private:
    LinearGravity gravity_ = LinearGravity::NONE;
};

}  // namespace pf
