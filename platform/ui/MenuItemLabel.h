#pragma once
// MenuItemLabel: a menu item shown by a label (or any node): the label is a child at the
// item's lower-left corner and the item takes its size. While selected the item is scaled
// by 1.2 around its centre; disabled, the label shows the disabled colour (grey by
// default). Game thread only.

#include "platform/ui/MenuItem.h"

namespace pf {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback);
    static MenuItemLabel* create(Node* label);
    bool initWithLabel(Node* label, const Callback& callback);

    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string getDescriptionKind() const override { return "MenuItemLabel"; }

protected:
    MenuItemLabel() = default;
    friend CreateAccess;

private:
    Node* label_ = nullptr;  // child
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_ = Color3B(126, 126, 126);
    float originalScale_ = 1;
};

}  // namespace pf
