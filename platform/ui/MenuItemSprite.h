#pragma once
// MenuItemSprite: a menu item shown by pictures — a normal one, an optional selected
// (pressed) one and an optional disabled one (any nodes: sprites, nine-slice sprites). The
// item's content size is the normal picture's; pictures are children placed at the item's
// lower-left corner. A missing selected or disabled picture falls back to the normal one.
// Game thread only.

#include "platform/ui/MenuItem.h"

namespace pf {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string getDescriptionKind() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    friend CreateAccess;
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image, int z);

    Node* normal_ = nullptr;  // children
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace pf
