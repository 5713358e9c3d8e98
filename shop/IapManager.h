#pragma once
// The player's coins and owned skins and fish. The document {"c": balance, "s_<i>": true,
// "f_<i>": true} lives in the file "sp" of the writable directory as compact JSON encrypted
// with XXTEA, and is read through a 60-second cache (saves write through and refresh it).
// Skin 0 and fish 0 are always owned. Every change of the balance is announced to the
// registered CoinsListeners in registration order.
//
// A missing or empty file is a first start: the balance becomes 20, or 8 per legacy hint when
// the old "hints" counter of the settings store is 3 or more. The new file is written first
// and only then is "hints" set to 0, so a crash between the two cannot lose coins; while the
// settings cannot be read the first start's document stays in memory (the hints are unknown).
//
// A file that cannot be decrypted or parsed is copied aside as "sp.bad" (logged) and reads as
// an empty document (balance 0, nothing owned) until the next save replaces it: its data is
// lost already, the copy keeps it. A file that exists but cannot be read is never taken for a
// first start: the store runs on an empty document in memory and no save writes over the
// file while it stays unreadable; once a re-read succeeds the file's document is taken (what
// changed in memory meanwhile is lost).
//
// A process-wide singleton, created on first use and never destroyed. Game thread only.

#include <ctime>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/io/StoreFile.h"

class CoinsListener;

class IapManager {
public:
    static const int kSkinPrice = 160;
    static const int kFishPrice = 80;
    static const char* const kFileName;    // "sp"
    static const char* const kServerPath;  // "user/states/2"

    static IapManager* getInstance();

    // Appends (no duplicate check) / removes the first occurrence. Listeners are not owned.
    void addListener(CoinsListener* listener);
    void removeListener(CoinsListener* listener);
    // onCoinsChanged(getCoins()) on every listener, in list order.
    void notifyListeners();

    // The document, from the cache when it was read less than 60 s ago.
    Json::Value loadValues();
    // Makes the document the cache and writes it to "sp" (a failed write is skipped; no
    // write while the file cannot be read). True when it reached the file.
    bool saveValues(const Json::Value& values);

    int getCoins();
    // What a spend came to.
    enum class Spend {
        kSpent,     // the coins are gone and the new balance is on file
        kTooFew,    // the balance is below the price: nothing changed
        kNotSaved,  // the new balance could not be written: nothing changed, the coins stay
    };
    // Spends n coins. A spend that cannot be saved is undone (the cache keeps the old
    // balance and no listener hears of it): a purchase must not be given for coins that
    // would come back at the next start. Callers tell the player either failure.
    Spend spendCoins(int n);
    // spendCoins(n) == Spend::kSpent.
    bool useCoins(int n);
    // Adds n coins; with animate the coin animation of n plays over the running scene.
    void addCoins(int n, bool animate);

    bool isSkinLocked(int index);
    bool isFishLocked(int index);
    // Buys skin index for 160 coins (and sends the unlock to the server); true also when
    // already owned (then nothing is charged). A purchase that cannot be saved is undone (coins kept, skin
    // locked) and answers false.
    bool buySkin(int index);
    // Buys fish index for 80 coins (the unlock goes to the server); false whenever the balance is below 80,
    // even when owned, and when the purchase cannot be saved (then it is undone as for a skin).
    bool buyFish(int index);
    // A still-locked fish among 1..9, drawn uniformly; 0 when all of them are owned.
    int getRandomLockedFish();

    // --- the server's copy ("user/states/2"), only while a session is stored; otherwise
    // each logs "Not logged in, ignore" and does nothing ---
    // Sends {key: value} up.
    void uploadValueToServer(const std::string& key, const Json::Value& value);
    // Sends the members of values up (the answer is only logged; no retry).
    void uploadValuesToServer(const Json::Value& values);
    // Reads the server's copy and merges it into the document (the server wins for every key
    // it holds), then sends up the unlocks the server lacks (never the balance). A failed or
    // unreadable answer, or one for a session that has ended meanwhile, changes nothing.
    void syncStates();
    // What syncStates does with the server's answer.
    void onSyncStatesResponse(bool ok, const std::string& body);

    // Forgets every unlock and keeps the balance (at logout).
    void clearStates();

    // Forgets the cache so the next read goes to the file (tests; a file replaced from outside).
    void invalidateCache();

    // --- merge with the server's copy (pure functions) ---
    // A server value as stored locally: booleans and integers unchanged, a string becomes the
    // integer of its leading decimal digits (as atoi reads them), anything else null.
    static Json::Value convertServerValue(const Json::Value& value);
    // For every member of server, local takes its converted value when it lacks the key or
    // holds another value. True when local changed. A server value that is not an object
    // changes nothing.
    static bool mergeValues(const Json::Value& server, Json::Value& local);
    // The members of local that server lacks, except the balance "c": what to send up.
    static Json::Value valuesToUpload(const Json::Value& server, const Json::Value& local);

private:
    IapManager() = default;
    // saveValues for a purchase: when the write fails, the cache is put back as it was.
    bool savePurchase(const Json::Value& values);
    // A first start: the balance from the legacy hints, "sp" written, then "hints" reset.
    void startFirstTime();

    std::time_t lastLoadTime_ = 0;
    Json::Value values_;
    pf::StoreFile file_;
    // The document lives in memory only (the file or the settings could not be read).
    bool memoryOnly_ = false;
    std::vector<CoinsListener*> listeners_;
};
