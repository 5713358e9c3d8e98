/*
 * Dims the current scene and shows a spinning picture while something is in progress. No pointer
 * to the dialog is stored: show(), dismiss() and isShowing() each look it up by kTag in the scene
 * of that moment, so a dialog left in an earlier scene is not found.
 */
#include "ui/WaitingDialog.h"

#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "ui/MenuShollowTouches.h"

namespace {
pf::Scene* scene() {
    return pf::Director::getInstance()->getRunningOrEnteringScene();
}
}  // namespace

void WaitingDialog::show(int style) {
    pf::Scene* s = scene();
    if (!s) return;
    // One dialog at most per scene. A second show() does not change the style, and calls are not
    // counted: a single dismiss() ends them all.
    if (s->getChildByTag(kTag)) {
        pf::log("WaitingDialog is showing");
        return;
    }
    if (WaitingDialog* dialog = create(style)) s->addChild(dialog, kZOrder, kTag);
}

void WaitingDialog::dismiss() {
    pf::Scene* s = scene();
    if (auto* dialog = s ? s->getChildByTag<WaitingDialog*>(kTag) : nullptr) dialog->dismissSelf();
}

bool WaitingDialog::isShowing() {
    pf::Scene* s = scene();
    return s && s->getChildByTag<WaitingDialog*>(kTag) != nullptr;
}

WaitingDialog* WaitingDialog::create(int style) {
    return pf::create<WaitingDialog>(style);
}

bool WaitingDialog::init(int style) {
    // An alpha of 76 out of 255 darkens the scene by about 30 percent.
    if (!initWithColor(pf::Color4B(0, 0, 0, 76))) return false;
    pf::Sprite* spinner = pf::Sprite::create("res/loading.png");
    if (spinner) {
        spinner->setPosition(getCenter());
        // One full turn every 1.5 seconds, without an end of its own.
        spinner->runAction(pf::RepeatForever::create(pf::RotateBy::create(1.5f, 360)));
        addChild(spinner);
    }
    if (style == kStyleBlocking) {
        MenuShollowTouches* blocker = MenuShollowTouches::create();
        // Without the blocker the dialog is not shown at all, rather than shown while touches pass
        // through. A missing spinner picture is tolerated.
        if (!blocker) return false;
        addChild(blocker);
    }
    return true;
}

void WaitingDialog::dismissSelf() {
    // This may release the last reference, so no member may be used after it.
    removeFromParent();
}
