#pragma once
// The game's localised texts: one table of English, Simplified Chinese and Traditional
// Chinese texts, named by kString. STR gives the text for the device's language; a row
// without a text in that script falls back to Simplified, then to English.
//
// The table is filled on first use and never changes. Game thread only.

#include <string>

#include "app/Utils.h"

// Text identifiers; the numbers are fixed (numbers not listed are unused).
enum kString {
    kStrSetting = 0,
    kStrHowToPlay = 1,
    kStrAbout = 2,
    kStrContactUs = 3,
    kStrSound = 4,
    kStrMusic = 5,
    kStrRate = 6,
    kStrClose = 7,
    kStrRateAsk = 8,
    kStrRateYes = 9,
    kStrLogin = 10,
    kStrLoginTip = 11,
    kStrQuitLevelAsk = 12,
    kStrQuitLevelNo = 13,
    kStrQuitLevelYes = 14,
    kStrAskForHelp = 16,
    kStrShareChances = 17,
    kStrYouHaveCoins = 19,
    kStrLumo = 20,
    kStrTutorialMove = 21,
    kStrTutorialAxis = 22,
    kStrLetsStart = 23,
    kStrPerfectMoves = 24,
    kStrYourMoves = 25,
    kStrMaxMoves = 26,
    kStrNMoves = 27,
    kStrQuitGameAsk = 28,
    kStrGiveUs5Stars = 29,
    kStrQuitGame = 30,
    kStrQuitGameNo = 31,
    kStrChangeSkinTip = 32,
    kStrTryAgain = 33,
    kStrNextStage = 34,
    kStrClassic = 37,
    kStrPurchased = 38,
    kStrYouHave = 39,
    kStrYouGotIt = 40,
    kStrCoins = 43,
    kStrSkin = 44,
    kStrFish = 45,
    kStrWatchVideo = 47,
    kStrGet = 48,
    kStrFree = 49,
    kStrNotEnoughCoins = 50,
    kStrOk = 52,
    kStrNowYouCanTry = 53,
    kStrTry = 54,
    kStrOnlyNCoins = 55,
    kStrMoreFishes = 56,
    kStrBuy = 57,
    kStrUse = 58,
    kStrSetWallpaper = 59,
    kStrLogout = 60,
    kStrLogoutAsk = 61,
    kStrLogoutConfirm = 62,
    kStrNetworkError = 63,
    kStrOurGames = 64,
    kStrGameTitle1 = 65,  // 65..69: titles of the maker's other games
    kStrGameTitle5 = 69,
    kStrDownload = 70,
    kStrGameLink1 = 71,  // 71..75: their download links
    kStrGameLink5 = 75,
    kStrCoinsNotSaved = 76,  // a spend whose new balance could not be written
    kStrPurchaseNotSaved = 80,
    kStrKeysSlide = 110,  // 110..115: the play scene's key legend
    kStrKeysSelect = 111,
    kStrKeysReset = 112,
    kStrKeysHint = 113,
    kStrKeysUndo = 114,
    kStrKeysBack = 115,
    kStrResetAsk = 116,  // the R key's question before starting the level again
    kStrResetYes = 117,
    kStrResetNo = 118,
    // 119..128: the desktop host's lines on screen; each is followed by a path or address.
    kStrPictureSaved = 119,
    kStrPictureNotSaved = 120,
    kStrOpenedInBrowser = 121,
    kStrNoBrowser = 122,
    kStrWouldOpenInBrowser = 123,
    kStrNotAWebAddress = 124,
    kStrWritingMail = 125,
    kStrNoMailProgram = 126,
    kStrWouldWriteMail = 127,
    kStrNotAMailAddress = 128,
};

// The text of id for the current language (an unused number gives "").
const std::string& STR(kString id);

// The text of id used as a printf format with the further arguments; at most 127 bytes.
// (A template rather than C varargs: a C variadic function cannot start its arguments
// after an enum parameter, which is promoted.)
template <typename... Args>
std::string to_string(kString id, Args... args) {
    return to_string(STR(id).c_str(), args...);
}

// True when the platform reports the device language as Chinese (either script).
bool isChineseVersion();

// The sprite sheet of pictures with words in them for the current language: "res/cn.plist"
// for Simplified Chinese, "res/tw.plist" for Traditional Chinese, "res/en.plist" otherwise.
const char* languageSheet();

class Strings {
public:
    enum Script { kEnglish, kSimplified, kTraditional };

    // The text choice itself: English unless chinese; Traditional when traditional and the
    // row has one; else Simplified when the row has one; else English.
    static const std::string& choose(kString id, bool chinese, bool traditional);

    // The stored text of one column, or null when the row has none in that script.
    static const std::string* find(kString id, Script script);
};
