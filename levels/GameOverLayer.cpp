/*
 * Builds the screen that follows a solved level and routes its buttons onward. Creation runs init,
 * which refuses to go on without Game::current, and then build, which takes one of two paths: the
 * gift box alone, or the result, the menu, the share row and a one-time tip. The layout reads
 * level data from Game::current in each step and stacks texts downward from the title. Click
 * handlers look the game up again at the press, so a press after the play scene has gone does
 * nothing. Share buttons sit outside this layer's tree, which is why the destructor has to disarm
 * them.
 */
#include "levels/GameOverLayer.h"

#include <vector>

#include "ads/AdManager.h"
#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Settings.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/LevelChooser.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "scenery/MaskAndMotion.h"
#include "shop/ShopStore.h"
#include "shop/SkinManager.h"
#include "ui/KovButton.h"
#include "ui/MenuItems.h"
#include "ui/MenuShollowTouches.h"
#include "ui/SharePicture.h"
#include "ui/Strings.h"

namespace {

// Raises the bottom buttons on tall screens.
constexpr float kTallScreenLift = 140;
// The first-perfect bonus shown on the coin tag (the play scene pays it).
constexpr int kPerfectBonusCoins = 2;

// The picture called name (a sprite frame when a loaded sheet has it, else a file), added to
// parent at z. A missing picture is logged and replaced by an empty node, so the layout
// around it still comes out.
pf::Node* picture(pf::Node* parent, const std::string& name, int z = 0) {
    pf::Node* node = makeSprite(nullptr, name);
    if (!node) {
        pf::log("GameOverLayer: missing picture %s", name.c_str());
        node = pf::Node::create();
        node->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    }
    if (parent) parent->addChild(node, z);
    return node;
}

// Can return null when the label cannot be made, so callers test the result or use the
// null-tolerant heightOf and widthOf.
pf::Label* label(pf::Node* parent, const std::string& text, float size) {
    pf::Label* l = pf::Label::createWithSystemFont(text, "", size);
    if (l && parent) parent->addChild(l);
    return l;
}

float heightOf(const pf::Node* node) {
    return node ? node->getContentSize().height : 0;
}
float widthOf(const pf::Node* node) {
    return node ? node->getContentSize().width : 0;
}

// The best-time colour of a skin (opaque).
pf::Color4B bestTimeColor(int skinIndex) {
    // Indices without a case, such as 0, 1, 5 and 7, share the default green. Each value has alpha
    // in its top byte: 0xFF1F9484 is alpha 255, red 31, green 148, blue 132.
    switch (skinIndex) {
        case 2:
            return argb(0xFFCF4D4D);  // cherry blossom
        case 3:
            return argb(0xFFC93E2F);  // maple
        case 4:
            return argb(0xFF042D40);  // winter
        case 6:
            return argb(0xFFFFD323);  // gingko
        case 8:
            return argb(0xFF45311D);  // lotus
        case 9:
            return argb(0xFF6A2713);  // palace
        default:
            return argb(0xFF1F9484);
    }
}

// The share-button pictures' base name of a platform; null for a platform the game does not know.
const char* shareButtonBase(int platform) {
    // The null default is what createShareBtns uses to filter the host's list, so a new platform
    // needs a case here before it can get a button.
    switch (platform) {
        case kSocialMoments:
            return "gv/btn_moment";
        case kSocialQZone:
            return "gv/btn_qzone";
        case kSocialFacebook:
            return "gv/btn_fb";
        case kSocialTwitter:
            return "gv/btn_tw";
        case kSocialQQ:
            return "gv/btn_qq";
        case kSocialWeChat:
            return "gv/btn_wechat";
        default:
            return nullptr;
    }
}

pf::MenuItem* imageItem(const std::string& base, int tag, const pf::MenuItem::Callback& callback) {
    // One base name gives both states: "gv/btn_lvs" becomes "gv/btn_lvs_nor.png" and
    // "gv/btn_lvs_click.png". Callers check the result for null and leave that button out.
    return createFrameMenuItem(base + "_nor.png", base + "_click.png", tag, callback);
}

}  // namespace

GameOverLayer* GameOverLayer::create() {
    return pf::create<GameOverLayer>();
}

GameOverLayer::~GameOverLayer() {
    // The share panel lives in the scene, not under this layer: its buttons must not call
    // back into a layer that is gone.
    if (sharePanel_) {
        // The reference held in sharePanel_ keeps the panel valid here even if the scene has
        // already dropped it. The buttons are two levels down, inside the panel's menu; the line
        // and the title fail the cast and are skipped.
        for (pf::Node* child : sharePanel_->getChildren()) {
            auto* menu = dynamic_cast<pf::Menu*>(child);
            if (!menu) continue;
            for (pf::Node* item : menu->getChildren()) {
                if (auto* menuItem = dynamic_cast<pf::MenuItem*>(item)) menuItem->setCallback(nullptr);
            }
        }
    }
}

bool GameOverLayer::init() {
    if (!Layer::init()) return false;
    if (!Game::current) {
        pf::log("GameOverLayer: no play scene");
        return false;
    }
    // The path is chosen once, here. If the video's readiness changes later, the screen does not
    // switch between the gift box and the result.
    build(isGiftBoxReady());
    return true;
}

void GameOverLayer::build(bool giftBox) {
    const Game* game = Game::current;
    if (giftBox) {
        showGiftBox();
    } else {
        createContent();
        createMenu();
        // The tutorial gets neither the share row nor the skin tip, only the start message and the
        // menu.
        if (!(game && game->isTutorial())) {
            createSharePanel();
            showSkinTipsIfNeed();
        }
    }
    // Cascading lets the layer's opacity reach its children, so one action fades them all in,
    // fully visible 1.5 s after the start. The share panel is not a child and runs its own fade.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(pf::Sequence::create(pf::DelayTime::create(0.5f), pf::FadeIn::create(1.0f)));
}

bool GameOverLayer::isGiftBoxReady() {
    const Game* game = Game::current;
    // The level index counts from 0, so indices 14, 29 and 44 qualify. The cheap level test comes
    // first, and the ad manager is asked only on those levels.
    if (!game || (game->getLevel() + 1) % 15 != 0) return false;
    return AdManager::getInstance()->isRewardAdAvailable();
}

void GameOverLayer::createContent() {
    const Game* game = Game::current;
    if (!game) return;
    const float vw = getVisibleWidth(), vh = getVisibleHeight();

    pf::Node* content = pf::Node::create();
    content->setCascadeOpacityEnabled(true);
    addChild(content);

    pf::Node* title = picture(content, isChineseVersion() ? "res/done_cn.png" : "res/done_en.png");
    // Puts the title's top edge 280 below the top of the screen. With a height of 1136 and a title
    // 100 high, the centre is at 806 and titleBottom at 756; everything below is measured from
    // titleBottom.
    title->setPosition(vw / 2, vh - heightOf(title) / 2 - 280);
    const float titleBottom = getBottom(title);

    if (game->isTutorial()) {
        pf::Scale9Sprite* panel =
            pf::Scale9Sprite::createWithSpriteFrameName("help/bg.png", pf::Rect(30, 46, 4, 4));
        if (!panel) {
            pf::log("GameOverLayer: missing picture help/bg.png");
            return;
        }
        panel->setContentSize(pf::Size(670, 116));
        // 58 is half the panel's height of 116, so its top edge lies 22 below the title.
        panel->setPosition(vw / 2, titleBottom - 22 - 58);
        panel->setCascadeOpacityEnabled(true);
        content->addChild(panel);
        if (pf::Label* start = label(panel, STR(kStrLetsStart), 56)) start->setPosition(getCenter(panel));
        return;
    }

    if (!game->isSenior()) {
        pf::Label* clear = label(content, "CLEAR TIME: " + formatTimeInterval(game->getTime()), 36);
        if (!clear) return;
        // Takes off the full label height, not half, so the gap above the text grows with the
        // font: a label 40 high has its centre 80 below the title and its top edge 60 below. The
        // second line uses half its height, which makes that gap exactly 15.
        clear->setPosition(vw / 2, titleBottom - 40 - heightOf(clear));
        const float best = LevelManager::getInstance()->getBestTime(game->getLevel());
        pf::Label* bestLabel = label(content, "BEST TIME: " + formatTimeInterval(best), 32);
        if (!bestLabel) return;
        bestLabel->setPosition(vw / 2, getBottom(clear) - 15 - heightOf(bestLabel) / 2);
        bestLabel->setTextColor(bestTimeColor(SkinManager::getInstance()->getSkinIndex()));
        return;
    }

    pf::Label* moves = label(content, to_string("Your Moves: %d", game->getSteps()), 36);
    if (!moves) return;
    moves->setPosition(vw / 2, titleBottom - 40 - heightOf(moves));
    pf::Label* perfect = label(content, to_string("Perfect Moves: %d", game->getPerfectMoves()), 36);
    if (!perfect) return;
    perfect->setPosition(vw / 2, getBottom(moves) - 15 - heightOf(perfect) / 2);
    // A senior solve that is not perfect ends here with the two move counts; createMenu then makes
    // replay the main button.
    if (!game->isPerfect()) return;

    // The stamp drops from above the centre onto the title's lower right corner.
    const pf::Vec2 start = getCenter() + pf::Vec2(0, 164);
    // Added to the layer at z 11 rather than to content, so it passes over the texts and the menu.
    pf::Node* stamp = picture(this, isChineseVersion() ? "gv/perfect_cn.png" : "gv/perfect_en.png", 11);
    stamp->setPosition(start);
    stamp->setVisible(false);
    stamp->setOpacity(0);
    stamp->setScale(3.0f);
    pf::Vec2 target(getRight(title), titleBottom);
    // Keeps the stamp's centre at least 72 inside the right edge. On a screen 640 wide with the
    // title ending at 600, 672 exceeds 640, so x becomes 568.
    if (getRight(title) + 72 > vw) target.x = vw - 72;
    // Hidden for 1.2 s, then it shrinks from 3 to 1.5 while fading in, rests for 0.5 s, and flies
    // to the corner at scale 0.6. It lands at 2.4 s, and the delays of the coin tag and the move
    // labels are tuned to these times.
    stamp->runAction(pf::Sequence::create(
        pf::DelayTime::create(1.2f), pf::Show::create(),
        pf::Spawn::create(pf::FadeIn::create(0.2f), pf::ScaleTo::create(0.2f, 1.5f)),
        pf::DelayTime::create(0.5f),
        pf::Spawn::create(pf::MoveTo::create(0.5f, target), pf::ScaleTo::create(0.5f, 0.6f))));

    if (!game->isPerfectBonus()) return;
    // The coin tag pops up under the stamp and goes; the move labels appear after it.
    pf::Node* coin = picture(this, "coins_list.png", 11);
    pf::Label* amount = label(coin, to_string("+%d", kPerfectBonusCoins), 40);
    // The width of coin and amount together with a gap of 4. The amount is a child of the coin, so
    // its position is in the coin's own space: with a coin 40 wide and a text 60 wide, w is 104
    // and the text is centred at 74, spanning 44 to 104.
    const float w = widthOf(coin) + widthOf(amount) + 4;
    coin->setPosition(start.x - w / 2 + 8, start.y - 150 - 40);
    if (amount) amount->setPosition(w - widthOf(amount) / 2, heightOf(coin) / 2);
    // Without cascading, the amount would stay visible while the coin fades; the scaling reaches
    // it as a child anyway.
    coin->setCascadeOpacityEnabled(true);
    coin->setOpacity(0);
    coin->runAction(pf::Sequence::create(pf::DelayTime::create(1.2f), pf::FadeIn::create(0.2f),
                                         pf::ScaleTo::create(0.2f, 1.8f), pf::ScaleTo::create(0.2f, 1.0f),
                                         pf::DelayTime::create(0.5f), pf::FadeOut::create(0.5f)));
    // The move counts share this area with the animation, so they wait. They start to fade in at
    // 2.5 s, just after the stamp lands, while the coin tag is fading out between 2.3 and 2.8 s.
    for (pf::Label* l : {moves, perfect}) {
        l->setOpacity(0);
        l->runAction(pf::Sequence::create(pf::DelayTime::create(2.5f), pf::FadeIn::create(0.5f)));
    }
}

void GameOverLayer::createMenu() {
    const Game* game = Game::current;
    if (!game) return;
    const float vw = getVisibleWidth(), vh = getVisibleHeight();
    auto onClick = [this](pf::Ref* sender) { onMenuClick(sender); };

    menu_ = MenuShollowTouches::create();
    menu_->setCascadeOpacityEnabled(true);
    addChild(menu_);

    // Decides what the big middle button does. Classic levels and perfect senior solves offer next
    // there and replay on the right; an imperfect senior solve swaps the two.
    const bool next = !game->isSenior() || game->isPerfect();
    // Menu items are placed relative to the screen's centre, so this means 490 above the bottom
    // edge: with a height of 1136, y is -78, and 568 - 78 = 490.
    const float y = 490 - vh / 2;
    const float lift = isIPhoneX() ? kTallScreenLift : 0;

    pf::MenuItem* main = imageItem("gv/btn_big_bg", next ? kTagNext : kTagReplay, onClick);
    if (main) {
        pf::Node* icon = picture(main, next ? "gv/ic_next.png" : "gv/ic_replay.png");
        icon->setPosition(getCenter(main));
        main->setPosition(0, y + lift);
        menu_->addChild(main);
        // The two moves cancel out, so the endless bobbing does not drift. The icon is a child of
        // the button and moves along.
        main->runAction(pf::RepeatForever::create(pf::Sequence::create(
            pf::MoveBy::create(1.5f, pf::Vec2(0, -15)), pf::MoveBy::create(1.5f, pf::Vec2(0, 15)))));
    }
    // Belongs to the layer, not the menu, so the centre has to be added to its position. It stays
    // still while the button bobs above it, and z -1 keeps it behind the other children.
    pf::Node* shadow = picture(this, "gv/next_shadow.png", -1);
    shadow->setPosition(getCenter() + pf::Vec2(0, y - 58 + lift));

    if (pf::MenuItem* levels = imageItem("gv/btn_lvs", kTagLevels, onClick)) {
        levels->setPosition(-280, y + lift);
        menu_->addChild(levels);
    }
    if (pf::MenuItem* third = next ? imageItem("gv/btn_replay", kTagReplay, onClick)
                                   : imageItem("gv/btn_next", kTagNext, onClick)) {
        third->setPosition(280, y + lift);
        menu_->addChild(third);
    }
    if (pf::MenuItem* skin = imageItem("btn/skin", kTagSkin, onClick)) {
        skin->setPosition(vw / 2 - 72, vh / 2 - 68);
        menu_->addChild(skin);
    }
}

void GameOverLayer::onMenuClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::Node*>(sender);
    Game* game = Game::current;
    if (!item || !game) return;
    switch (item->getTag()) {
        case kTagLevels:
            switch2Scene(LevelChooser::createScene(game->isSenior()), 0.8f);
            Sounds::playEffect(Sounds::kEffectClick);
            break;
        case kTagReplay:
            switch2Scene(Game::createScene(game->getLevel(), game->isSenior()), 0.8f);
            Sounds::playEffect(Sounds::kEffectStart);
            break;
        case kTagNext:
            // The game picks and opens the next level itself; the gift box's close button takes
            // the same route.
            game->playNext();
            break;
        case kTagSkin:
            Sounds::playEffect(Sounds::kEffectClick);
            switch2Scene(ShopStore::createScene(ShopStore::kTabSkins), 0.8f);
            break;
        default:
            break;
    }
}

void GameOverLayer::createSharePanel() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningScene();
    if (!scene) {
        pf::log("GameOverLayer: no running scene for the share panel");
        return;
    }
    pf::Node* panel = pf::Node::create();
    panel->setCascadeOpacityEnabled(true);
    scene->addChild(panel, 12);
    // The scene owns the panel as its parent, and this second reference lets the destructor reach
    // it.
    sharePanel_ = panel;

    createShareTitle(panel);
    createShareBtns(panel);
    // The panel's children use fixed screen heights, so the lift is applied once to the whole
    // panel after they are placed.
    if (isIPhoneX()) move(panel, 0, kTallScreenLift);
    panel->setOpacity(0);
    panel->runAction(pf::Sequence::create(pf::DelayTime::create(0.5f), pf::FadeIn::create(0.8f)));
}

void GameOverLayer::createShareTitle(pf::Node* panel) {
    const pf::Vec2 centre = getCenter();
    pf::LayerColor* line = pf::LayerColor::create(pf::Color4B(255, 255, 255, 255), 694, 2);
    line->setPosition(centre.x - 347, 282);
    panel->addChild(line);
    if (pf::Label* title = label(panel, "SHARE TO", 24)) title->setPosition(centre.x, 254);
}

void GameOverLayer::createShareBtns(pf::Node* panel) {
    const float vh = getVisibleHeight();
    std::vector<int> platforms;
    // Unknown platforms are dropped before the row is laid out, so they leave no gap and do not
    // shift the centring.
    for (int p : Rovav::getSharePlatforms()) {
        if (shareButtonBase(p))
            platforms.push_back(p);
        else
            pf::log("GameOverLayer: unknown share platform %d", p);
    }
    pf::Menu* menu = pf::Menu::create();
    menu->setCascadeOpacityEnabled(true);
    panel->addChild(menu);
    auto onClick = [this](pf::Ref* sender) { onShareClick(sender); };
    // Kept as a float because the offset below goes negative, which the unsigned size type could
    // not hold.
    const float n = float(platforms.size());
    for (size_t i = 0; i < platforms.size(); ++i) {
        pf::MenuItem* item = imageItem(shareButtonBase(platforms[i]), platforms[i], onClick);
        if (!item) continue;
        // Spaces the centres 176 apart around the middle: one button sits at 0, three at -176, 0
        // and 176. The height is 160 above the bottom edge, before any lift.
        item->setPosition(-(n - 1) * 176 / 2 + float(i) * 176, 160 - vh / 2);
        menu->addChild(item);
    }
}

void GameOverLayer::onShareClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::Node*>(sender);
    if (!item) return;
    const int platform = item->getTag();
    // The button's tag is the platform number itself, so this range test relies on kSocialMoments
    // and kSocialWeChat being the lowest and highest values.
    if (platform >= kSocialMoments && platform <= kSocialWeChat) shareTo(platform);
}

void GameOverLayer::shareTo(int platform) {
    Sounds::playEffect(Sounds::kEffectClick);
    shareScreen(platform);
}

void GameOverLayer::shareScreen(int platform) {
    // Each press shares its own picture, as soon as it is saved; the screen may have moved
    // on by then, the picture is what it showed at the press.
    SharePicture::take([platform](SharePicture* picture) {
        // Captures only the platform number and not the layer, so it can still run after the layer
        // is gone. A null picture means nothing is shared.
        if (picture) picture->share(platform, "", SharePicture::linkFor(platform));
    });
}

void GameOverLayer::showGiftBox() {
    const pf::Vec2 centre = getCenter();
    const float vw = getVisibleWidth(), vh = getVisibleHeight();

    // Shadow and box have the same z, so the order of adding decides the drawing order: the shadow
    // must come first to lie beneath the box.
    picture(this, "gv/gift_box_shadow.png")->setPosition(centre + pf::Vec2(0, 50));
    pf::Node* box = picture(this, "gv/gift_box.png");
    box->setPosition(centre + pf::Vec2(0, 98));
    flutter(box, pf::Vec2(0, 15), 1.5f);
    picture(this, "gv/gift_wording.png")->setPosition(centre + pf::Vec2(0, -108));
    picture(this, "gv/btn_get_shadow.png")->setPosition(centre + pf::Vec2(0, -320));

    if (KovButton* get = make<KovButton>(this, "gv/btn_get")) {
        get->setPosition(centre + pf::Vec2(0, -310));
        get->addClickEventListener([](pf::Ref*) {
            Sounds::playEffect(Sounds::kEffectClick);
            // A video watched to the end pays 8 coins and starts the next level 2 s later; one
            // closed early leaves the gift box on screen.
            AdManager::getInstance()->showRewardAd(kAdUnitGiftBox);
        });
    }
    if (KovButton* close = make<KovButton>(this, "gv/btn_close.png")) {
        close->setPosition(vw - 60, vh - 72);
        close->addClickEventListener([](pf::Ref*) {
            // Checked at the click, since the button holds no pointer to the play scene.
            if (Game::current) Game::current->playNext();
        });
    }
}

void GameOverLayer::showSkinTipsIfNeed() {
    const Game* game = Game::current;
    if (!game || game->getLevel() == 0) return;
    // A stored flag limits the tip to one showing across levels. It is set at the end, after the
    // bubble has been added, so a missing bubble picture leaves the tip for a later level.
    if (Settings::getBool(Settings::kDidShowSkinHintGameOver, false)) return;
    const float vw = getVisibleWidth(), vh = getVisibleHeight();

    pf::Scale9Sprite* bubble = pf::Scale9Sprite::createWithSpriteFrameName("note_bg.png");
    if (!bubble) {
        pf::log("GameOverLayer: missing picture note_bg.png");
        return;
    }
    bubble->setContentSize(pf::Size(558, 100));
    if (pf::Label* text = label(bubble, STR(kStrChangeSkinTip), 32)) {
        text->setTextColor(argb(0xFF56C9B8));
        text->setPosition(getCenter(bubble));
    }
    if (auto* arrow = dynamic_cast<pf::Sprite*>(picture(bubble, "note_arrow.png"))) {
        arrow->setFlippedY(true);
        arrow->setPosition(495, heightOf(bubble) + heightOf(arrow) / 2 - 1);
    }
    // Leaves 12 between the bubble and the right edge. The bubble's left edge is then at vw - 570,
    // which puts the arrow at vw - 75, almost under the skin button's centre at vw - 72.
    bubble->setPosition(vw - widthOf(bubble) / 2 - 12, vh - 162);
    bubble->setCascadeOpacityEnabled(true);
    bubble->setOpacity(0);
    bubble->runAction(pf::FadeIn::create(0.5f));
    addChild(bubble);
    Settings::set(Settings::kDidShowSkinHintGameOver, true);
}
