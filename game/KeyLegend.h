#pragma once
// KeyLegend: the small panel in the play scene's top-right corner (above the board, beside
// the title) that lists the keys of keyboard play: the arrow rule, Tab, and, by level, R, H,
// Z and Esc. Texts come from the localised strings. Its close button "×" stores the plain
// setting Settings::kDidDismissKeyLegend, so the legend never shows again, fades it out and
// removes it.
//
// The play scene creates it (only with keyboard play on and the setting unset) and adds it to
// its layer; the close button is a menu item of the legend's own menu, which takes only the
// touches on it. Owned by the scene graph; game thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace pf {
class Label;
class MenuItem;
}  // namespace pf

class KeyLegend : public pf::Node {
public:
    static const char* const kName;  // "keyLegend"

    struct Lines {
        bool reset = true;  // R
        bool hint = true;   // H
        bool undo = false;  // Z
    };
    // Null when the setting says it was closed before. onClosed runs when the "×" is pressed.
    static KeyLegend* create(const Lines& lines, const std::function<void()>& onClosed);
    // The legend was closed for good.
    static bool isDismissed();

    bool init(const Lines& lines, const std::function<void()>& onClosed);
    using pf::Node::init;

    // The texts shown, one per line.
    const std::vector<std::string>& getLines() const { return lines_; }
    pf::Label* getLabel() const { return label_; }
    pf::MenuItem* getCloseButton() const { return close_; }
    // What the "×" does: store the setting, fade out and remove.
    void close();

    std::string getDescriptionKind() const override { return "KeyLegend"; }

protected:
    KeyLegend() = default;
    friend pf::CreateAccess;

private:
    std::vector<std::string> lines_;
    std::function<void()> onClosed_;
    pf::Label* label_ = nullptr;     // child
    pf::MenuItem* close_ = nullptr;  // child of the legend's menu
    bool closing_ = false;
};
