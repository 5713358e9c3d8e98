/*
 * Shows a busy overlay and takes it away again, with the current scene as the only record of
 * whether one is up. The static methods look it up under WaitingDialog::kTag each time instead of
 * keeping a pointer, so none can go stale when scenes change. That shared tag is also what keeps
 * two indicators from showing at once.
 */
#include "ui/DownloadingDialog.h"

#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "ui/MenuShollowTouches.h"
#include "ui/WaitingDialog.h"

namespace {
// May be null, which each caller tests for.
pf::Scene* scene() {
    return pf::Director::getInstance()->getRunningOrEnteringScene();
}
}  // namespace

void DownloadingDialog::show() {
    pf::Scene* s = scene();
    if (!s) return;
    // Any child with this tag blocks the new one, whichever class it is.
    if (s->getChildByTag(WaitingDialog::kTag)) {
        pf::log("WaitingDialog is showing");
        return;
    }
    if (DownloadingDialog* dialog = create())
        s->addChild(dialog, WaitingDialog::kZOrder, WaitingDialog::kTag);
}

void DownloadingDialog::dismiss() {
    pf::Scene* s = scene();
    // The typed lookup leaves an indicator of another class under the same tag alone.
    if (auto* dialog = s ? s->getChildByTag<DownloadingDialog*>(WaitingDialog::kTag) : nullptr)
        dialog->dismissSelf();
}

bool DownloadingDialog::isShowing() {
    pf::Scene* s = scene();
    return s && s->getChildByTag<DownloadingDialog*>(WaitingDialog::kTag) != nullptr;
}

DownloadingDialog* DownloadingDialog::create() {
    return pf::create<DownloadingDialog>();
}

bool DownloadingDialog::init() {
    if (!initWithColor(pf::Color4B(0, 0, 0, 76))) return false;
    const pf::Vec2 centre = getCenter();
    // The panel, text and wheel are optional: a missing one is left out and the dialog still
    // works.
    if (pf::Scale9Sprite* panel =
            pf::Scale9Sprite::createWithSpriteFrameName("shop/dialog_bg.png", pf::Rect(16, 16, 32, 32))) {
        panel->setContentSize(pf::Size(618, 276));
        panel->setPosition(centre);
        addChild(panel);
    }
    if (pf::Label* text = pf::Label::createWithSystemFont("下载中，请稍候...", "", 36)) {
        text->setTextColor(pf::Color4B(0, 0, 0, 255));
        text->setPosition(centre.x, centre.y + 68);
        addChild(text);
    }
    if (pf::Sprite* wheel = pf::Sprite::createWithSpriteFrameName("downloading.png")) {
        wheel->setPosition(centre.x, centre.y - 36);
        // A full turn ends at the angle it began with, so the repeats join without a jump.
        wheel->runAction(pf::RepeatForever::create(pf::RotateBy::create(1.0f, 360)));
        addChild(wheel);
    }
    MenuShollowTouches* blocker = MenuShollowTouches::create();
    // Without the touch blocker the screen beneath would stay usable, so this failure is fatal to
    // init.
    if (!blocker) return false;
    addChild(blocker);
    return true;
}

void DownloadingDialog::dismissSelf() {
    // The scene may hold the last reference, so nothing may touch the dialog after this.
    removeFromParent();
}
