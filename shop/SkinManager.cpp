/*
 * Answers questions about skins and fish from constant tables, keeps the player's choice in
 * SecureSettings, and lays a trial held in memory over it. Readers go through getSkinIndex and
 * getFishIndex, where a trial above 0 wins over the stored value. Skin changes first write the
 * selection or the trial and then call changeSkin, which replaces the loaded frames and
 * background. checkExpired counts its own calls to find the end of a trial and leaves the ending
 * to a callback passed through offerToBuy.
 */
#include "shop/SkinManager.h"

#include <vector>

#include "app/AppDelegate.h"
#include "app/SecureSettings.h"
#include "app/Sounds.h"
#include "app/Stats.h"
#include "app/Utils.h"
#include "net/ServerUrls.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/Texture2D.h"
#include "platform/resources/TextureCache.h"
#include "shop/IapManager.h"
#include "shop/ShopStore.h"
#include "ui/ConfirmDialog.h"

namespace {

// Table form of SkinRes, with plain pointers and packed colours so that kSkins can be a
// compile-time constant; getSkin converts a row when asked. The position of a row is the skin
// index kept in the store under "skin", so reordering rows would change what players have
// selected.
struct SkinRow {
    const char* name;
    const char* plist;
    const char* background;
    unsigned int border, outerBorder;
    pf::Color3B fade;
    unsigned int shareLine, shareBand;
};

// Constant data: ready before any code runs.
constexpr SkinRow kSkins[SkinManager::kNumOfSkins] = {
    {"夏日Lumo",
     "res/default.plist",
     "res/bg_default.png",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFF8EE5D7,
     0xFF73DACA},
    {"夜会繁星",
     "res/night.plist",
     "res/bg_night.png",
     0x4CFFFFFF,
     0x26FFFFFF,
     {0, 101, 115},
     0xFF0D5873,
     0xFF003A44},
    {"春日绚烂",
     "res/cherryblossom.plist",
     "res/bg_cherryblossom.png",
     0x80FFFFFF,
     0x26FFFFFF,
     {255, 255, 255},
     0xFFFDBEC6,
     0xFFFF94A2},
    {"憩观秋风",
     "res/maple.plist",
     "res/bg_maple.png",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFF712E1F,
     0xFF481111},
    {"冬晴初雪",
     "res/winter.plist",
     "res/bg_winter.png",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFFF7FCFF,
     0xFF69A0BE},
    {"卧听竹涛",
     "res/bamboo.plist",
     "res/bg_bamboo.png",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFF8EE5D7,
     0xFF73DACA},
    {"银杏锦秋",
     "res/gingko.plist",
     "res/bg_gingko.png",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFFF1E283,
     0xFFECCE52},
    {"夏夜听雨",
     "res/rain.plist",
     "res/bg_rain.png",
     0xFF3B7764,
     0xFF306D58,
     {14, 102, 92},
     0xFF449381,
     0xFF1A7B64},
    {"酷夏Lumo",
     "res/lotus.plist",
     "res/bg_lotus.png",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFFF9F7F5,
     0xFFC6BDAF},
    {"深宫遗梦",
     "res/palace.plist",
     "res/bg_palace.jpg",
     0xFFFFFFFF,
     0x4CFFFFFF,
     {255, 255, 255},
     0xFFF9F7F5,
     0xFFC6BDAF},
};

// Wallpapers of skins 0..8 (skin 9 has none).
constexpr const char* kWallpapers[] = {"summer.jpg", "night.jpg",  "cherryblossom.jpg",
                                       "maple.jpg",  "winter.jpg", "bamboo.jpg",
                                       "gingko.jpg", "rain.jpg",   "lotus.jpg"};

// The position is the fish index, which is also the stored "fish" value and, plus one, the number
// in the picture's file name. A reordering would separate names from pictures.
constexpr const char* kFishNames[SkinManager::kNumOfFish] = {
    "赤襟", "鲲", "子衿", "玄冥", "玄鸟", "皇奕", "道",   "冰夷", "魅",   "楚鲛", "青花", "赤鹿",
    "汶",   "颉", "鸾乌", "柄",   "赤鲈", "泪鲈", "碧鲈", "鸱鲲", "金蝉", "蒂鲈", "帝江", "懿行"};

// Falls back to skin 0 instead of the nearest valid index: both -1 and 10 give 0. This keeps an
// unexpected stored value from reading outside kSkins.
int clampSkin(int index) {
    return index >= 0 && index < SkinManager::kNumOfSkins ? index : 0;
}

long nowSeconds() {
    return static_cast<long>(pf::now());
}

}  // namespace

SkinManager* SkinManager::getInstance() {
    static SkinManager* instance = new SkinManager();
    return instance;
}

int SkinManager::getSkinIndex() const {
    return trialSkin_ > 0 ? trialSkin_ : SecureSettings::getInt("skin", 0);
}

SkinRes SkinManager::getSkin() const {
    return getSkin(getSkinIndex());
}

SkinRes SkinManager::getSkin(int index) const {
    const SkinRow& r = kSkins[clampSkin(index)];
    SkinRes res;
    res.name = r.name;
    res.plist = r.plist;
    res.background = r.background;
    res.borderColor = argbf(r.border);
    res.outerBorderColor = argbf(r.outerBorder);
    res.fadeColor = r.fade;
    res.shareLineColor = argb(r.shareLine);
    res.shareBandColor = argb(r.shareBand);
    return res;
}

SkinEffect* SkinManager::getSkinEffect() const {
    return effectFactory_ ? effectFactory_(getSkinIndex()) : nullptr;
}

// Collects the locked skins first and then draws a position in that list, so each has the same
// chance however many are owned. With 3, 5 and 9 locked, a draw of 1 gives skin 5. Skin 0 is left
// out of the loop, which frees 0 to mean that nothing is locked.
int SkinManager::getRandomLockedSkin() const {
    std::vector<int> locked;
    IapManager* iap = IapManager::getInstance();
    for (int i = 1; i < kNumOfSkins; ++i)
        if (iap->isSkinLocked(i)) locked.push_back(i);
    if (locked.empty()) return 0;
    return locked[static_cast<size_t>(pf::randomInt(0, static_cast<int>(locked.size()) - 1))];
}

// The stored count is not cleared when its window passes; it is just ignored here, and the next
// trySkin overwrites it with 1.
int SkinManager::getSkinTryCountToday() const {
    return isToday(getLastTrySkinTime()) ? SecureSettings::getInt("c_skin", 0) : 0;
}

// Widened to long before multiplying, so the product is not computed as int. The division on
// writing drops up to 999 seconds: a trial at 1700000123 is stored as 1700000 and reads back as
// 1700000000.
long SkinManager::getLastTrySkinTime() const {
    return static_cast<long>(SecureSettings::getInt("t_skin", 0)) * 1000;
}

bool SkinManager::trySkin(int index) {
    // Read before "t_skin" is renewed below. In the other order a count left from a past window
    // would look current, and a player with an old count of 5 would be refused.
    const int n = getSkinTryCountToday();
    if (n >= kMaxSkinTrialsPerWindow) return false;
    SecureSettings::setInt("c_skin", n + 1);
    SecureSettings::setInt("t_skin", static_cast<int>(nowSeconds() / 1000));
    // Taken before trialSkin_ changes, since changeSkin must unload the skin that is loaded now,
    // which may itself be a trial.
    const int old = getSkinIndex();
    trialSkin_ = index;
    skinTrialChecks_ = 0;
    changeSkin(old, index);
    return true;
}

void SkinManager::stopTrySkin() {
    if (trialSkin_ == 0) return;
    const int t = trialSkin_;
    // Cleared before getSkinIndex is asked, so that it answers with the stored skin. With skin 2
    // stored and 5 on trial this becomes changeSkin(5, 2); otherwise it would be changeSkin(5, 5).
    trialSkin_ = 0;
    changeSkin(t, getSkinIndex());
}

void SkinManager::useSkin(int index) {
    if (index < 0 || index >= kNumOfSkins || index == getSkinIndex()) return;
    const int cur = getSkinIndex();
    SecureSettings::setInt("skin", index);
    changeSkin(cur, index);
}

void SkinManager::changeSkin(int from, int to) {
    const SkinRes a = getSkin(from);
    const SkinRes b = getSkin(to);
    pf::Director* director = pf::Director::getInstance();
    // Remembered so that a director paused by someone else stays paused after the swap.
    const bool wasPaused = director->isPaused();
    director->pause();
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    // The old sheet goes first: if both sheets use the same frame names, removing it last would
    // take away the frames just added.
    frames->removeSpriteFramesFromFile(a.plist);
    frames->addSpriteFramesWithFile(b.plist);
    pf::TextureCache* textures = pf::TextureCache::getInstance();
    textures->removeTextureForKey(a.background);
    // The default format is global state. The background is loaded without an alpha channel, and
    // RGBA8888 is set right after it so that later pictures keep their transparency.
    pf::TextureCache::setDefaultAlphaPixelFormat(pf::Texture2D::PixelFormat::RGB888);
    textures->addImage(b.background);
    pf::TextureCache::setDefaultAlphaPixelFormat(pf::Texture2D::PixelFormat::RGBA8888);
    if (!wasPaused) director->resume();
    Sounds::stopBackgroundMusic();
    Sounds::playBackgroundMusic();
}

int SkinManager::getFishIndex() const {
    return trialFish_ > 0 ? trialFish_ : SecureSettings::getInt("fish", 0);
}

std::string SkinManager::getFishNormalRes(int index) const {
    return to_string("res/T%d.png", index + 1);
}

std::string SkinManager::getFishNormalRes() const {
    return getFishNormalRes(getFishIndex());
}

std::string SkinManager::getFishName(int index) const {
    return index >= 0 && index < kNumOfFish ? kFishNames[index] : "";
}

bool SkinManager::useFish(int index) {
    if (IapManager::getInstance()->isFishLocked(index)) return false;
    SecureSettings::setInt("fish", index);
    return true;
}

// Starting another trial replaces the running one and restarts its count. Nothing is loaded or
// swapped, and since 0 means no trial, fish 0 cannot be on trial.
void SkinManager::tryFish(int index) {
    trialFish_ = index;
    fishTrialChecks_ = 0;
}

// The counters are raised after being read: the first call sees 0 and lets the trial go on, the
// second sees 1 and ends it. While a skin trial runs, the fish counter stands still, so a fish
// trial started alongside it is lengthened by those levels.
bool SkinManager::checkExpired() {
    if (trialSkin_ > 0) {
        const int old = skinTrialChecks_++;
        if (old == 0) return false;
        offerToBuy("皮肤试用结束\n喜欢就买下吧", [this](bool buy) {
            // Comes before the shop is created, so that the shop is built with the stored skin's
            // resources. Capturing this is sound because the singleton is never destroyed.
            stopTrySkin();
            if (buy) switch2Scene(ShopStore::createScene(ShopStore::kTabSkins), ShopStore::kSwitchDuration);
            Stats::onEvent(buy ? "endTry_buy" : "endTry_cancel");
        });
        return true;
    }
    if (trialFish_ > 0) {
        const int old = fishTrialChecks_++;
        if (old == 0) return false;
        offerToBuy("小鱼试用结束\n喜欢就买下吧", [this](bool buy) {
            trialFish_ = 0;
            if (buy) switch2Scene(ShopStore::createScene(ShopStore::kTabFish), ShopStore::kSwitchDuration);
        });
        return true;
    }
    return false;
}

// The callback is copied into the dialog's handler, because the reference passed in ends with the
// caller while the answer comes later. Any button other than the right one counts as not buying.
void SkinManager::offerToBuy(const std::string& message, const std::function<void(bool buy)>& end) {
    // The trial ends when the player answers. Without a scene to ask in (or without the
    // dialog's pictures) it ends at once: a trial never outlives its end.
    ConfirmDialog* dialog = nullptr;
    if (pf::Director::getInstance()->getRunningOrEnteringScene())
        dialog = ConfirmDialog::create(message, "下次吧", "购买",
                                       [end](int button) { end(button == ConfirmDialog::kRightTag); });
    if (!dialog) {
        pf::log("SkinManager: the trial ends without its dialog");
        end(false);
        return;
    }
    dialog->showDelayed(0);
}

std::string SkinManager::getWallpaperName(int index) const {
    return index >= 0 && index <= 8 ? kWallpapers[index] : "";
}

std::string SkinManager::getWallpaperUrl(int index) const {
    // The same bound as in getWallpaperName, since kWallpapers has nine entries and is shorter
    // than kSkins. Without a view the requested height is 0. Index 1 on a phone with a frame 1920
    // high appends wp/phone/night.jpg?imageView2/2/h/1920 to the base.
    if (index < 0 || index > 8) return "";
    const pf::View* view = pf::Director::getInstance()->getView();
    const int frameHeight = view ? static_cast<int>(view->getFrameSize().height) : 0;
    return ServerUrls::getWallpaperBase() + "wp/" + (isPad() ? "pad/" : "phone/") + kWallpapers[index] +
           to_string("?imageView2/2/h/%d", frameHeight);
}
