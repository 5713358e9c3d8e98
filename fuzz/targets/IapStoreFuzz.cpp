// The coin and unlock store "sp" read from a file of any bytes (first byte odd: the rest
// enciphered with the store key, so the JSON reader is reached; even: the rest as it is).
// Every query is asked; a purchase-free change of the balance must keep every unlock; the
// server merge of the decoded document with itself and with an empty local copy must settle
// after one pass.
#include <climits>
#include <string>
#include <vector>

#include <json/json.h>

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "app/Xxtea.h"
#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "shop/IapManager.h"

namespace lumofuzz {

int iapStore(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = (data[0] & 1) ? Xxtea::encrypt(text, Xxtea::storeKey()) : text;
    FuzzEnv::removeFile(env.writable() + SecureSettings::kFileName);
    SecureSettings::unload();
    FuzzEnv::writeFile(env.writable() + IapManager::kFileName, file);

    IapManager* iap = IapManager::getInstance();
    iap->invalidateCache();
    const int coins = iap->getCoins();
    std::vector<bool> skins, fish;
    for (int i = -1; i <= 12; ++i) {
        skins.push_back(iap->isSkinLocked(i));
        fish.push_back(iap->isFishLocked(i));
    }
    fuzzCheck(!skins[1] && !fish[1], "skin 0 and fish 0 are always owned");
    const int randomFish = iap->getRandomLockedFish();
    fuzzCheck(randomFish >= 0 && randomFish <= 9, "a random locked fish is one of 1..9 or none");
    if (randomFish > 0) fuzzCheck(fish[size_t(randomFish) + 1], "the random fish is locked");

    const Json::Value doc = iap->loadValues();
    Json::Value local;
    fuzzCheck(!IapManager::mergeValues(Json::Value(Json::arrayValue), local),
              "a non-object server changes nothing");
    IapManager::mergeValues(doc, local);
    fuzzCheck(!IapManager::mergeValues(doc, local), "a merge settles after one pass");
    Json::Value own = doc;
    IapManager::mergeValues(doc, own);
    fuzzCheck(!IapManager::mergeValues(doc, own), "a merge into the same document settles after one pass");
    const Json::Value up = IapManager::valuesToUpload(Json::Value(), doc);
    fuzzCheck(up.isObject() && !up.isMember("c"), "the balance is never uploaded");

    iap->addCoins(1, false);
    iap->invalidateCache();
    fuzzCheck(iap->getCoins() == (coins == INT_MAX ? INT_MAX : coins + 1), "adding a coin adds one coin");
    for (int i = -1; i <= 12; ++i) {
        fuzzCheck(iap->isSkinLocked(i) == skins[size_t(i + 1)], "a balance change keeps the skins");
        fuzzCheck(iap->isFishLocked(i) == fish[size_t(i + 1)], "a balance change keeps the fish");
    }
    iap->invalidateCache();
    return 0;
}

}  // namespace lumofuzz
