/*
 * Brings the game's singletons and static state back to a starting point between tests. Downloads,
 * HTTP and the house ad are ended first, then the remembered stores are dropped, and progress,
 * configuration, ad state and the user are loaded last.
 */
#include "tests/harness/GameStores.h"

#include "ads/AdManager.h"
#include "ads/ConfigManager.h"
#include "ads/KovAd.h"
#include "app/SecureSettings.h"
#include "app/Sounds.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "net/AccountManager.h"
#include "net/NetworkUtils.h"
#include "net/ServerUrls.h"
#include "net/UrlImageLoader.h"
#include "platform/io/UserDefault.h"
#include "platform/net/HttpClient.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"

void resetGameStores() {
    UrlImageLoader::destroyInstance();
    pf::HttpClient::destroyInstance();
    KovAd::resetForTesting();
    NetworkUtils::setSessionRejectedHandler(nullptr);
    ServerUrls::useServer(kNoServer);
    // The stores are dropped here, before the loads further down, so those do not run over copies
    // left in memory by the previous test.
    SecureSettings::unload();
    pf::UserDefault::getInstance()->reload();
    IapManager::getInstance()->invalidateCache();
    SkinManager::getInstance()->resetTrials();
    Sounds::reset();
    SplashLayer::resetSheetsLoaded();
    LevelManager* levels = LevelManager::getInstance();
    levels->loadFinishStates();
    levels->loadUsedSteps();
    ConfigManager::getInstance()->loadCache();
    AdManager::getInstance()->reset();
    AccountManager::getInstance()->loadUser();
}
