// The game against the maker's server itself (lumo-server, started on 127.0.0.1 by the
// harness's ServerProcess): the launch's configuration with the server's channel rules; the
// house ad from registration through the next start's login, the picture and the dialog to
// the "show" and "click" the server counts; an unknown device's 401; the shop's wallpaper
// saved from the server's picture, and the toasts when it cannot be had.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "ads/AdImageView.h"
#include "ads/ConfigManager.h"
#include "ads/KovAd.h"
#include "ads/KovAdDialog.h"
#include "net/ServerUrls.h"
#include "platform/base/Clock.h"
#include "platform/io/FileUtils.h"
#include "shop/IapManager.h"
#include "shop/ShopStore.h"
#include "shop/ThemeWidget.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/ServerProcess.h"
#include "tests/net/NetTestEnv.h"
#include "ui/DownloadingDialog.h"
#include "ui/KovButton.h"
#include "ui/Toast.h"

namespace {

class ServerFlowTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ServerProcess::Options options;
        ASSERT_TRUE(server_.start(options)) << server_.error();
        ServerUrls::useServer(server_.baseUrl());
        ASSERT_EQ(ServerUrls::getKovBase(), server_.kovUrl()) << "the server's layout";
        host_.channel = "Test";
        // The server takes a registration signed within minutes of its own clock.
        pf::Clock::setFixed(static_cast<double>(std::time(nullptr)));
    }
    void TearDown() override {
        NetTest::TearDown();
        // A server that died on the way (a crash, a sanitizer's report) fails the test too.
        EXPECT_TRUE(server_.stop()) << server_.error();
        if (HasFailure()) std::printf("server log:\n%s\n", server_.log().c_str());
    }

    // How often the server has counted event evt of ad id (read from its database).
    int counted(int id, const char* evt) const {
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2((server_.dataDir() + "/server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count FROM ad_events WHERE ad_id = ? AND evt = ?", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_int(st, 1, id);
                sqlite3_bind_text(st, 2, evt, -1, SQLITE_TRANSIENT);
                count = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return count;
    }
    KovAdDialog* dialog() const { return find<KovAdDialog>("KovAdDialog"); }
    ConfigManager* config() { return ConfigManager::getInstance(); }

    ServerProcess server_;
};

}  // namespace

TEST_F(ServerFlowTest, TheLaunchTakesTheServersConfigurationForItsChannel) {
    launch();
    ASSERT_TRUE(stepUntil([&] { return config()->getInt("adi", 3) == 2; }));
    EXPECT_EQ(config()->getInt(ConfigManager::kKeyLaunchAd, 0), 1);
    EXPECT_TRUE(writableExists("configs"));

    host_.channel = "Google";
    config()->load();
    ASSERT_TRUE(stepUntil([&] { return config()->getInt("adi", 3) == 4; }));
    Json::Value cached;
    ASSERT_TRUE(parseJson(readWritable("configs"), cached));
    EXPECT_EQ(cached["adi"].asInt(), 4);
}

TEST_F(ServerFlowTest, AHouseAdFromRegistrationToTheCountedShowAndClicks) {
    // The first run registers and shows nothing.
    launch();
    ASSERT_TRUE(stepUntil([&] { return writableExists("token"); }));
    const std::string token = readWritable("token");
    EXPECT_EQ(token.size(), 64u) << "the server's device token";
    stepFor(0.3);
    EXPECT_EQ(dialog(), nullptr);

    // The next start logs in and shows the server's ad.
    harness_->simulateRestart();
    resetGameStores();
    ServerUrls::useServer(server_.baseUrl());
    launch();
    ASSERT_TRUE(stepUntil([&] { return dialog() != nullptr; })) << "no house ad";
    ASSERT_TRUE(stepUntil([&] { return counted(1, "show") == 1; }));
    harness_->stepSeconds(0.4);
    KovAdDialog* d = dialog();
    EXPECT_EQ(d->getAd()->id, 1);
    EXPECT_EQ(d->getAd()->img, server_.baseUrl() + "ads/kov_ad.png");

    for (int i = 1; i <= 2; ++i) {
        tap(d->getPicture());
        ASSERT_TRUE(stepUntil([&] { return counted(1, "click") == i; })) << "click " << i;
    }
    EXPECT_EQ(host_.callsStartingWith("openLink(").size(), 2u);
    EXPECT_EQ(counted(1, "show"), 1);
    tap(d->getCloseButton());
    harness_->stepSeconds(0.5);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(readWritable("token"), token);
}

TEST_F(ServerFlowTest, AnUnknownDeviceIsToldSoAndRegistersOnTheNextStart) {
    pf::FileUtils::getInstance()->writeStringToFile(std::string(64, 'a'), harness_->writablePath() + "token");
    KovAd::showIfReady();
    ASSERT_TRUE(stepUntil([&] { return !writableExists("token"); }));
    KovAd::resetForTesting();
    KovAd::showIfReady();
    ASSERT_TRUE(stepUntil([&] { return writableExists("token"); }));
    EXPECT_NE(readWritable("token"), std::string(64, 'a'));
}

TEST_F(ServerFlowTest, AnOwnedSkinsWallpaperIsSavedFromTheServerOrAToastSaysWhyNot) {
    IapManager* iap = IapManager::getInstance();
    iap->addCoins(2 * IapManager::kSkinPrice, false);
    ASSERT_TRUE(iap->buySkin(1));
    ASSERT_TRUE(iap->buySkin(9));
    launch();  // the title loads the sheets the shop draws with
    harness_->runScene(ShopStore::createScene(ShopStore::kTabSkins));
    settle();
    auto card = [this](int skin) -> ThemeWidget* {
        for (pf::Node* node : harness_->findAllByKind("ThemeWidget"))
            if (auto* c = dynamic_cast<ThemeWidget*>(node); c && c->getSkin() == skin) return c;
        return nullptr;
    };
    auto toasts = [this] { return harness_->findAllByKind("Toast").size(); };
    ASSERT_NE(card(0), nullptr);
    ASSERT_FALSE(iap->isSkinLocked(0));
    tap(card(0)->getLeftButton());
    EXPECT_TRUE(DownloadingDialog::isShowing());
    ASSERT_TRUE(stepUntil([&] { return !host_.callsStartingWith("setWallpaper(").empty(); }));
    EXPECT_FALSE(DownloadingDialog::isShowing());
    const std::string call = host_.callsStartingWith("setWallpaper(")[0];
    EXPECT_EQ(call.rfind("setWallpaper(summer.jpg, " + harness_->writablePath() + "imgCache/", 0), 0u)
        << call;
    EXPECT_EQ(toasts(), 0u);

    // Skin 9 has no wallpaper: the download fails at once. (Its card lies below the list's
    // visible part.)
    card(9)->onLeftAction();
    EXPECT_FALSE(DownloadingDialog::isShowing());
    EXPECT_EQ(toasts(), 1u);
    EXPECT_TRUE(harness_->logContains("toast:Please check your network and try later"));

    // Without the server the download fails: the dialog goes and a toast says so.
    ASSERT_TRUE(server_.stop()) << server_.error();
    harness_->stepSeconds(2);  // the first toast has gone
    // Pressed without a frame: a refused connection can be answered within the frame of a tap,
    // before the dialog could be seen.
    card(1)->onLeftAction();
    EXPECT_TRUE(DownloadingDialog::isShowing());
    ASSERT_TRUE(stepUntil([&] { return !DownloadingDialog::isShowing(); }));
    EXPECT_EQ(toasts(), 1u);
    EXPECT_EQ(host_.callsStartingWith("setWallpaper(").size(), 1u);
}
