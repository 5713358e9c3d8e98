#pragma once
// LayoutParameter: how a widget wants to be placed by the Layout that holds it. The base
// carries the margins (design units around the widget); LinearLayoutParameter adds the
// gravity for HBox/VBox. A widget retains its parameter. Game thread only.

#include "platform/base/Ref.h"

namespace pf {

struct Margin {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class LayoutParameter : public Ref {
public:
    enum class Type { NONE, LINEAR };

    static LayoutParameter* create();

    void setMargin(const Margin& margin) { margin_ = margin; }
    const Margin& getMargin() const { return margin_; }
    virtual Type getLayoutType() const { return Type::NONE; }
    virtual LayoutParameter* clone() const;

protected:
    LayoutParameter() = default;
    Margin margin_;
};

}  // namespace pf
