/*
 * Draws a simulated QQ sign-in page over the running scene and reports its outcome through one of
 * two callbacks. show() builds the page, stores the callbacks and adds it to the scene; keys,
 * avatar taps and setName() then change name_ and picked_, and refresh() redraws from those two.
 * signIn(), cancel() and onExit() can each end the overlay, and they share closed_ so that only
 * the first outcome is reported. Each moves its callback into a local before calling it, since
 * closing can destroy the overlay.
 */
#include "host/desktop/DesktopLoginOverlay.h"

#include "app/Utils.h"
#include "net/UrlSprite.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemLabel.h"
#include "ui/MenuShollowTouches.h"

namespace {

constexpr float kAvatarSize = 110;
const pf::Color4B kText(255, 255, 255, 255);

pf::Label* text(const std::string& s, float size) {
    pf::Label* label = pf::Label::createWithSystemFont(s, "", size);
    if (label) label->setTextColor(kText);
    return label;
}

// The character a key types into the name, or 0.
char typed(pf::KeyCode key) {
    // Relies on the key codes of A to Z and of 0 to 9 being consecutive. Shift is not looked at,
    // so letters come out lowercase.
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(pf::KeyCode::A) && k <= static_cast<int>(pf::KeyCode::Z))
        return static_cast<char>('a' + (k - static_cast<int>(pf::KeyCode::A)));
    if (k >= static_cast<int>(pf::KeyCode::DIGIT_0) && k <= static_cast<int>(pf::KeyCode::DIGIT_9))
        return static_cast<char>('0' + (k - static_cast<int>(pf::KeyCode::DIGIT_0)));
    if (key == pf::KeyCode::SPACE) return ' ';
    return 0;
}

}  // namespace

DesktopLoginOverlay* DesktopLoginOverlay::show(std::vector<std::string> avatars, SignIn onSignIn,
                                               std::function<void()> onCancel) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return nullptr;
    DesktopLoginOverlay* overlay = pf::create<DesktopLoginOverlay>(std::move(avatars));
    if (!overlay) return nullptr;
    // Set before addChild(), so that an exit or a key finds them once the overlay is in the scene.
    // init() has already run by now and must not report anything.
    overlay->onSignIn_ = std::move(onSignIn);
    overlay->onCancel_ = std::move(onCancel);
    scene->addChild(overlay, kZOrder);
    return overlay;
}

bool DesktopLoginOverlay::init(std::vector<std::string> avatars) {
    if (!initWithColor(pf::Color4B(0x12, 0x2B, 0x3A, 0xF0))) return false;
    avatars_ = std::move(avatars);
    // Keeps avatars_ non-empty, so that index 0, the initial pick, is valid in signIn().
    if (avatars_.empty()) avatars_.push_back("");
    const pf::Vec2 c = getCenter();

    if (pf::Label* title = text("QQ sign-in (desktop)", 44)) {
        title->setPosition(c + pf::Vec2(0, 330));
        addChild(title);
    }
    if (pf::Label* hint = text("Type a name, pick an avatar", 28)) {
        hint->setPosition(c + pf::Vec2(0, 250));
        addChild(hint);
    }
    pf::LayerColor* box = pf::LayerColor::create(pf::Color4B(255, 255, 255, 40), 520, 80);
    if (box) {
        // The box spans 120 to 200 above the centre, which puts its middle at 160, where the
        // field's text sits.
        box->setPosition(c + pf::Vec2(-260, 120));
        addChild(box);
    }
    field_ = text("", 40);
    if (!field_) return false;
    field_->setPosition(c + pf::Vec2(0, 160));
    addChild(field_);

    MenuShollowTouches* menu = MenuShollowTouches::create();
    if (!menu) return false;
    addChild(menu, 1);
    const float spacing = kAvatarSize + 40;
    // Centres the row on x = 0: three avatars with a spacing of 150 start at -150 and stand at
    // -150, 0 and 150; a single one stands at 0.
    const float x0 = -spacing * static_cast<float>(avatars_.size() - 1) / 2;
    for (size_t i = 0; i < avatars_.size(); ++i) {
        pf::Node* face = pf::Node::create();
        face->setContentSize(pf::Size(kAvatarSize, kAvatarSize));
        pf::LayerColor* mark =
            pf::LayerColor::create(pf::Color4B(255, 214, 90, 255), kAvatarSize + 12, kAvatarSize + 12);
        // The mark is 12 larger than the face and shifted by -6, so it shows as a border of 6 on
        // every side. It is added before the picture, which covers its middle.
        mark->setPosition(-6, -6);
        face->addChild(mark);
        // One mark per avatar in the same order, because refresh() compares the mark's index with
        // picked_.
        avatarMarks_.push_back(mark);
        pf::Node* picture = nullptr;
        if (avatars_[i].empty()) {
            if (pf::Sprite* builtIn = pf::Sprite::createWithSpriteFrameName("splash/avatar.png")) {
                builtIn->setScale(kAvatarSize / 52);
                picture = builtIn;
            }
        } else {
            picture = UrlSprite::create(pf::Size(kAvatarSize, kAvatarSize), avatars_[i]);
        }
        // Without a picture the face still becomes a menu item and can be picked.
        if (picture) {
            picture->setPosition(kAvatarSize / 2, kAvatarSize / 2);
            face->addChild(picture);
        }
        pf::MenuItemLabel* item = pf::MenuItemLabel::create(face, [this, i](pf::Ref*) { pickAvatar(i); });
        item->setPosition(x0 + spacing * static_cast<float>(i), -10);
        menu->addChild(item);
    }
    auto button = [&](const char* caption, float x, const pf::Color4B& color, std::function<void()> action) {
        pf::Node* face = pf::LayerColor::create(color, 240, 90);
        if (pf::Label* label = text(caption, 36)) {
            label->setPosition(120, 45);
            face->addChild(label);
        }
        pf::MenuItemLabel* item = pf::MenuItemLabel::create(face, [action](pf::Ref*) { action(); });
        item->setPosition(x, -220);
        menu->addChild(item);
        return item;
    };
    signInButton_ = button("Sign in", 140, pf::Color4B(0x2E, 0x9C, 0x5A, 255), [this] { signIn(); });
    cancelButton_ = button("Cancel", -140, pf::Color4B(0x70, 0x70, 0x70, 255), [this] { cancel(); });
    // Needs field_ and the marks in place; shows the cursor and hides every mark but the first.
    refresh();
    return true;
}

void DesktopLoginOverlay::refresh() {
    // The "|" is a drawn cursor only and never part of name_: "ann" shows as "ann|".
    if (field_) field_->setString(name_ + "|");
    for (size_t i = 0; i < avatarMarks_.size(); ++i) avatarMarks_[i]->setVisible(i == picked_);
}

void DesktopLoginOverlay::type(pf::KeyCode key) {
    if (closed_) return;
    if (key == pf::KeyCode::ENTER) {
        signIn();
        return;
    }
    if (key == pf::KeyCode::BACK || key == pf::KeyCode::BACKSPACE) {
        // cancel() may destroy the overlay, so this path returns without reaching refresh(). Enter
        // returns early for the same reason.
        if (name_.empty()) {
            cancel();
            return;
        }
        name_.pop_back();
    } else if (const char c = typed(key)) {
        if (name_.size() < kMaxName) name_ += c;
    }
    refresh();
}

void DesktopLoginOverlay::setName(const std::string& name) {
    name_ = name.substr(0, kMaxName);
    refresh();
}

void DesktopLoginOverlay::pickAvatar(size_t index) {
    // Keeps picked_ inside avatars_, which signIn() indexes without a check.
    if (index >= avatars_.size()) return;
    picked_ = index;
    refresh();
}

bool DesktopLoginOverlay::signIn() {
    if (closed_ || name_.empty()) return false;
    SignIn done = std::move(onSignIn_);
    onCancel_ = nullptr;
    // Copied before close(), after which the members may no longer exist.
    const std::string name = name_, avatar = avatars_[picked_];
    close();
    if (done) done(name, avatar);
    return true;
}

void DesktopLoginOverlay::cancel() {
    if (closed_) return;
    std::function<void()> done = std::move(onCancel_);
    onSignIn_ = nullptr;
    close();
    if (done) done();
}

void DesktopLoginOverlay::close() {
    // Must come before removeFromParent(): the removal runs onExit(), which would report a cancel
    // if closed_ were still false.
    closed_ = true;
    // Holds a reference so that the overlay survives its own removal until this method returns.
    pf::RefPtr<DesktopLoginOverlay> keep(this);
    removeFromParent();
}

void DesktopLoginOverlay::onEnter() {
    pf::LayerColor::onEnter();
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode k, pf::Event* e) {
        // Stops the key first, so that listeners behind the overlay do not get it; type() may
        // remove the overlay.
        e->stopPropagation();
        type(k);
    };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void DesktopLoginOverlay::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::LayerColor::onExit();
    // The scene went away under an open overlay: the sign-in did not happen.
    if (!closed_) {
        // Set before the callback runs, so that a cancel() or signIn() made from inside it does
        // nothing.
        closed_ = true;
        std::function<void()> done = std::move(onCancel_);
        onSignIn_ = nullptr;
        if (done) done();
    }
}
