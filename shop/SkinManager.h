#pragma once
// The fixed catalogue of 10 skins (visual themes) and 24 fish (looks of the goal block),
// the selected skin and fish, their free trials, and the swap of the loaded theme resources
// when the skin changes. Ownership of skins and fish (bought with coins) is IapManager's;
// this class asks it whether an item is locked.
//
// The selection lives in the secure store ("skin", "fish"); the trial of a skin is limited
// to 5 per window, counted in "c_skin" from the start time of the latest trial in "t_skin"
// (Unix seconds / 1000, i.e. 1000-second units). Running trials are held in memory only: a
// restart shows the stored selection again.
//
// A process-wide singleton, created on first use and never destroyed. Game thread only.

#include <functional>
#include <string>

#include "shop/SkinRes.h"

class SkinEffect;

class SkinManager {
public:
    static const int kNumOfSkins = 10;
    static const int kNumOfFish = 24;
    static const int kMaxSkinTrialsPerWindow = 5;

    static SkinManager* getInstance();

    int getNumOfSkins() const { return kNumOfSkins; }
    // The skin on trial when there is one, else the stored "skin".
    int getSkinIndex() const;
    // The record of getSkinIndex() / of index; an index outside 0..9 gives skin 0.
    SkinRes getSkin() const;
    SkinRes getSkin(int index) const;
    // The current skin's extra play-scene effect (a new autoreleased one; on trial too), made
    // by the factory that the scenery registers (the night skin's, skin 1); null for a skin
    // without one, and for every skin before a factory is set.
    SkinEffect* getSkinEffect() const;
    using SkinEffectFactory = std::function<SkinEffect*(int skinIndex)>;
    void setSkinEffectFactory(SkinEffectFactory factory) { effectFactory_ = std::move(factory); }
    // A locked skin among 1..9, drawn uniformly; 0 when all are owned.
    int getRandomLockedSkin() const;

    // Skin trials started in the current window ("c_skin" while "t_skin" is within 86400 s).
    int getSkinTryCountToday() const;
    // Start of the latest skin trial in Unix seconds ("t_skin" x 1000).
    long getLastTrySkinTime() const;
    // Starts a trial of skin index and swaps the theme to it; false when the window's 5
    // trials are used.
    bool trySkin(int index);
    // Ends a skin trial and swaps back to the stored skin.
    void stopTrySkin();
    bool isTryingSkin() const { return trialSkin_ > 0; }
    // Selects an owned skin (the caller checks ownership) and swaps the theme.
    void useSkin(int index);
    // Swaps the loaded theme resources from skin `from` to skin `to` and restarts the music
    // (which then is the current skin's). Callers set the selection or trial first.
    void changeSkin(int from, int to);

    // The fish on trial when there is one, else the stored "fish".
    int getFishIndex() const;
    // "res/T<index + 1>.png".
    std::string getFishNormalRes(int index) const;
    std::string getFishNormalRes() const;
    // The fish's name; "" outside 0..23.
    std::string getFishName(int index) const;
    // Selects an owned fish; false when it is locked.
    bool useFish(int index);
    // Starts a trial of fish index (no daily limit).
    void tryFish(int index);
    bool isTryingFish() const { return trialFish_ > 0; }

    // Called once per solved level. A trial runs through the next solved level and ends at
    // the second one after it began: then true is answered and a confirm dialog tells the
    // player and offers to buy ("下次吧" / "购买"); either button ends the trial (a skin trial
    // also sends "endTry_cancel" / "endTry_buy"), and "购买" opens the shop on the skin or the
    // fish tab. Without a running scene to show it in, the
    // trial ends at once. The skin trial is examined first; the fish trial only when no skin
    // trial runs. False otherwise.
    bool checkExpired();

    // The wallpaper of skin index ("" outside 0..8) and its download address.
    std::string getWallpaperName(int index) const;
    std::string getWallpaperUrl(int index) const;

    // Forgets running trials without swapping resources, as a restart does (tests).
    void resetTrials() { trialSkin_ = skinTrialChecks_ = trialFish_ = fishTrialChecks_ = 0; }

private:
    SkinManager() = default;
    // Shows the end-of-trial dialog with message; end(buy) runs when a button is pressed, or
    // at once (buy false) when the dialog cannot be shown.
    void offerToBuy(const std::string& message, const std::function<void(bool buy)>& end);

    int trialSkin_ = 0;
    int skinTrialChecks_ = 0;
    int trialFish_ = 0;
    int fishTrialChecks_ = 0;
    SkinEffectFactory effectFactory_;
};
