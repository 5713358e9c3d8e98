#pragma once
// Layout: a widget that holds other widgets and can place them — absolutely (as they are),
// stacked top to bottom (VERTICAL, see VBox) or left to right (HORIZONTAL, see HBox) using
// each child widget's LinearLayoutParameter (margins and gravity). Only widget children are
// placed; other nodes keep their positions. It can clip its children to its content
// rectangle and fill itself with a solid colour.
//
// Layout is done lazily: adding or removing children, changing the layout's size or a
// child's size or parameter marks it dirty, and the next visit (or forceDoLayout) places the
// children. Anchor point: the lower-left corner; touch disabled by default. Game thread only.

#include "platform/ui/Widget.h"

namespace pf {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    virtual void setLayoutType(Type type);
    Type getLayoutType() const { return layoutType_; }

    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    void requestDoLayout() { layoutDirty_ = true; }
    bool isLayoutDirty() const { return layoutDirty_; }
    // Places the children now if anything changed.
    virtual void forceDoLayout();
    // Places the children according to the layout type.
    virtual void doLayout();

    // Every addChild form ends in this one.
    using Widget::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getDescriptionKind() const override { return "Layout"; }

protected:
    Layout() = default;
    friend CreateAccess;
    void onSizeChanged() override;
    // Children in their visiting order inside the clip: a rectangle clip while the layout is
    // upright (Renderer::beginClipRect), else a stencil mask of its content rectangle.
    void visitClipped(Renderer& renderer, const AffineTransform& parentTransform);

private:
    void doLinearVertical();
    void doLinearHorizontal();

    Type layoutType_ = Type::ABSOLUTE;
    bool clippingEnabled_ = false;
    bool layoutDirty_ = true;
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::WHITE;
    uint8_t backgroundOpacity_ = 255;
};

}  // namespace pf
