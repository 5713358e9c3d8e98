#pragma once
// Toast: a short message on a rounded band ("res/toast_bg.png") 210 units below the centre of
// the screen. It fades in (0.2 s), stays 1.2 s, fades out (0.2 s) and removes itself. Text
// wider than 700 is wrapped at 660, centred. Toasts do not block touches, and several may
// show at once. Owned by the scene graph; game thread only.

#include <string>

#include "platform/scene/Node.h"
#include "ui/Strings.h"

class Toast : public pf::Node {
public:
    // The localised text of id.
    static void show(kString id);
    // Adds a toast of text to the running scene (the incoming one during a transition) at
    // z-order 999.
    static void show(const std::string& text);
    static Toast* create(const std::string& text);

    bool init(const std::string& text);
    using pf::Node::init;

    pf::Node* getBackground() const { return background_; }
    static constexpr int kZOrder = 999;
    // Fade in + stay + fade out.
    static constexpr float kLifetime = 1.6f;

    std::string getDescriptionKind() const override { return "Toast"; }

protected:
    Toast() = default;
    friend pf::CreateAccess;

    pf::Node* background_ = nullptr;  // child
};
