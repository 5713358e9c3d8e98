// The account on the game's side against the maker's server itself (lumo-server, started on
// 127.0.0.1 by the harness's ServerProcess): the QQ login through the title's badge and the
// login dialog, the stored session, progress and coin unlocks merged at login, at launch and
// after first solves and purchases; two installations signing in as one player; logout by
// the dialog and by a rejected session; the faults of a server that is down or restarts; and
// a log that never shows a token.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "game/LevelManager.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopLoginOverlay.h"
#include "net/AccountListener.h"
#include "net/AccountManager.h"
#include "net/LoginButton.h"
#include "net/LoginDialog.h"
#include "net/LogoutDialog.h"
#include "net/NetworkUtils.h"
#include "net/ServerUrls.h"
#include "net/UrlSprite.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Label.h"
#include "platform/ui/MenuItem.h"
#include "shop/IapManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/ServerProcess.h"
#include "tests/net/CapturingServer.h"
#include "tests/net/NetTestEnv.h"
#include "ui/Toast.h"
#include "ui/WaitingDialog.h"

namespace {

int nonceCounter = 0;

// The QQ token the desktop host hands over for openId, signed with the server's key.
std::string qqToken(const std::string& openId) {
    const std::string nonce =
        "testnonce" + std::to_string(std::time(nullptr)) + "x" + std::to_string(++nonceCounter);
    return DesktopHost::makeQQToken(ServerProcess::kQqKey, openId, std::time(nullptr) + 600, nonce);
}

class AccountFlowTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(server_.start()) << server_.error();
        ServerUrls::useServer(server_.baseUrl());
        pf::FileUtils* files = pf::FileUtils::getInstance();
        dirA_ = harness_->writablePath() + "a/";
        dirB_ = harness_->writablePath() + "b/";
        ASSERT_TRUE(files->createDirectory(dirA_));
        ASSERT_TRUE(files->createDirectory(dirB_));
    }
    void TearDown() override {
        NetTest::TearDown();
        if (HasFailure()) std::printf("server log:\n%s\n", server_.log().c_str());
        server_.stop();
    }

    // Runs the game from the writable folder dir, as a start of that installation would.
    void install(const std::string& dir) {
        pf::FileUtils::getInstance()->setWritablePath(dir);
        resetGameStores();
        ServerUrls::useServer(server_.baseUrl());
        launch();
        settle();
    }

    AccountManager* accounts() { return AccountManager::getInstance(); }
    LevelManager* levels() { return LevelManager::getInstance(); }
    IapManager* coins() { return IapManager::getInstance(); }
    LoginButton* badge() const { return find<LoginButton>("LoginButton"); }
    std::string badgeText() const {
        LoginButton* b = badge();
        return b && b->getLabel() ? b->getLabel()->getString() : "<no badge>";
    }

    // What the host does after a QQ sign-in of name.
    void hostSignsIn(const std::string& name) {
        const std::string openId = DesktopHost::openIdFor(name);
        const std::string token = qqToken(openId);
        qqTokens_.push_back(token);
        Rovav::onLoggedIn(kSocialQQ, openId, token, name, "");
    }
    // Taps the badge, then the dialog's QQ button, signs in as name and waits for the session.
    void loginByTouch(const std::string& name) {
        ASSERT_NE(badge(), nullptr);
        tap(badge()->getItem());
        harness_->stepSeconds(0.3);
        LoginDialog* dialog = find<LoginDialog>("LoginDialog");
        ASSERT_NE(dialog, nullptr) << "the badge opens the login dialog";
        host_.calls.clear();
        tap(dialog->getQQButton());
        ASSERT_EQ(host_.callsStartingWith("loginQQ").size(), 1u) << "the QQ button asks the host";
        hostSignsIn(name);
        EXPECT_TRUE(WaitingDialog::isShowing()) << "the waiting dialog shows while the request is out";
        ASSERT_TRUE(stepUntil([&] { return accounts()->isLoggedIn(); })) << "no session";
    }
    // Lets the requests that follow a login or launch arrive.
    void letSyncsLand() { stepFor(0.6); }
    int loginRequests() const {
        const std::string log = server_.log();
        int n = 0;
        for (size_t at = log.find("user/loginByQQ"); at != std::string::npos;
             at = log.find("user/loginByQQ", at + 1))
            ++n;
        return n;
    }

    ServerProcess server_;
    std::string dirA_, dirB_;
    std::vector<std::string> qqTokens_;
};

}  // namespace

TEST_F(AccountFlowTest, LoginThroughTheBadgeStoresTheSessionAndTheBadgeShowsThePlayer) {
    install(dirA_);
    EXPECT_EQ(badgeText(), "LOGIN");
    EXPECT_EQ(badge()->getAvatar(), nullptr) << "the built-in avatar while logged out";

    loginByTouch("Ann");
    EXPECT_FALSE(WaitingDialog::isShowing());
    EXPECT_TRUE(accounts()->isLoggedInBy3rdParty());
    EXPECT_TRUE(NetworkUtils::isValidToken(SecureSettings::getString("token")));
    EXPECT_EQ(Settings::getString("uname"), "Ann");
    EXPECT_EQ(Settings::getString("openId"), DesktopHost::openIdFor("Ann"));
    EXPECT_EQ(Settings::getString("avatar"), server_.baseUrl() + "avatars/default.png")
        << "the server's avatar for a user without one";
    harness_->stepSeconds(0.3);
    EXPECT_EQ(find<LoginDialog>("LoginDialog"), nullptr) << "a successful login closes the dialog";

    // The badge rebuilt itself with the name and the server's avatar in the disc.
    EXPECT_EQ(badgeText(), "Ann");
    ASSERT_NE(badge()->getAvatar(), nullptr);
    EXPECT_TRUE(stepUntil([&] { return badge()->getAvatar()->hasPicture(); })) << "the avatar downloads";

    // The displayed user and the session survive a restart of the game.
    install(dirA_);
    EXPECT_TRUE(accounts()->isLoggedInBy3rdParty());
    EXPECT_EQ(badgeText(), "Ann");

    // Tapping the badge now offers the logout.
    tap(badge()->getItem());
    harness_->stepSeconds(0.3);
    EXPECT_NE(find<LogoutDialog>("LogoutDialog"), nullptr);
    EXPECT_EQ(find<LoginDialog>("LoginDialog"), nullptr);
}

TEST_F(AccountFlowTest, TheSameNameAgainMakesNoRequestAndOnlyTellsTheListeners) {
    install(dirA_);
    loginByTouch("Ann");
    letSyncsLand();
    const int before = loginRequests();
    ASSERT_GE(before, 1);
    struct Counting : AccountListener {
        int changed = 0;
        void onAccountChanged() override { ++changed; }
    } listener;
    accounts()->addListener(&listener);
    hostSignsIn("Ann");
    EXPECT_FALSE(WaitingDialog::isShowing());
    EXPECT_EQ(listener.changed, 1) << "the listeners are told";
    accounts()->removeListener(&listener);
    EXPECT_EQ(badgeText(), "Ann");
    stepFor(0.5);
    EXPECT_EQ(loginRequests(), before) << "no second login request";

    // Another name is a new login.
    hostSignsIn("Bob");
    ASSERT_TRUE(stepUntil([&] { return Settings::getString("uname") == "Bob"; }));
    EXPECT_EQ(loginRequests(), before + 1);
}

TEST_F(AccountFlowTest, TwoInstallationsSigningInAsOnePlayerShareProgressAndUnlocksByTheMergeRules) {
    // Installation A: Ann logs in, solves five classic levels and buys skin 2.
    install(dirA_);
    loginByTouch("Ann");
    letSyncsLand();
    for (int level = 0; level < 5; ++level) levels()->saveFinishTime(false, level, 30.0f + level);
    coins()->addCoins(200, false);
    ASSERT_TRUE(coins()->buySkin(2));
    const int coinsOnA = coins()->getCoins();
    letSyncsLand();

    // Installation B, new, played logged out: two senior levels, fish 3 bought.
    install(dirB_);
    EXPECT_EQ(badgeText(), "LOGIN");
    levels()->saveUsedSteps(true, 0, 20, false);
    levels()->saveUsedSteps(true, 1, 20, false);
    coins()->addCoins(100, false);
    ASSERT_TRUE(coins()->buyFish(3));
    const int coinsOnB = coins()->getCoins();
    ASSERT_EQ(levels()->getNumOfFinishedLevels(false), 0);

    loginByTouch("Ann");
    ASSERT_TRUE(stepUntil([&] { return levels()->getNumOfFinishedLevels(false) == 5; }))
        << "A's classic progress reaches B";
    EXPECT_EQ(levels()->getCurrentLevel(false), 5) << "after a login the current level jumps";
    EXPECT_EQ(levels()->getNumOfFinishedLevels(true), 2) << "B's own senior progress stays";
    EXPECT_EQ(levels()->getCurrentLevel(true), 2);
    ASSERT_TRUE(stepUntil([&] {
        coins()->invalidateCache();
        return !coins()->isSkinLocked(2);
    })) << "A's skin reaches B";
    EXPECT_FALSE(coins()->isFishLocked(3));
    // The server keeps no balance: each installation keeps its own coins.
    EXPECT_EQ(coins()->getCoins(), coinsOnB);
    letSyncsLand();

    // A comes back: its launch merges B's senior progress and fish in, and lowers nothing.
    install(dirA_);
    ASSERT_TRUE(stepUntil([&] { return levels()->getNumOfFinishedLevels(true) == 2; }));
    EXPECT_EQ(levels()->getNumOfFinishedLevels(false), 5);
    EXPECT_EQ(levels()->getCurrentLevel(true), 0) << "a launch's sync does not move the current level";
    ASSERT_TRUE(stepUntil([&] {
        coins()->invalidateCache();
        return !coins()->isFishLocked(3);
    }));
    EXPECT_FALSE(coins()->isSkinLocked(2));
    EXPECT_EQ(coins()->getCoins(), coinsOnA);

    // An old copy of A with less progress (its counters put back) never lowers the server's.
    SecureSettings::setInt("unlock", 1);
    SecureSettings::setInt("sensiorUnlock", 0);
    levels()->syncState(false);
    ASSERT_TRUE(stepUntil([&] { return levels()->getNumOfFinishedLevels(false) == 5; }));
    EXPECT_EQ(levels()->getNumOfFinishedLevels(true), 2);
    install(dirB_);
    ASSERT_TRUE(stepUntil([&] { return accounts()->isLoggedIn(); }));
    letSyncsLand();
    EXPECT_EQ(levels()->getNumOfFinishedLevels(false), 5);
    EXPECT_EQ(levels()->getNumOfFinishedLevels(true), 2);
}

TEST_F(AccountFlowTest, LogoutByTheDialogEndsTheSessionAndClearsBothLocalStores) {
    install(dirA_);
    loginByTouch("Ann");
    letSyncsLand();
    levels()->saveFinishTime(false, 0, 12.0f);
    levels()->saveFinishTime(false, 1, 14.0f);
    coins()->addCoins(200, false);
    ASSERT_TRUE(coins()->buySkin(4));
    const int balance = coins()->getCoins();
    letSyncsLand();

    tap(badge()->getItem());
    harness_->stepSeconds(0.3);
    LogoutDialog* dialog = find<LogoutDialog>("LogoutDialog");
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getLogoutButton());
    harness_->stepSeconds(0.3);
    EXPECT_EQ(find<LogoutDialog>("LogoutDialog"), nullptr);
    EXPECT_FALSE(accounts()->isLoggedIn());
    EXPECT_EQ(SecureSettings::getString("token"), "");
    EXPECT_FALSE(SecureSettings::getBool("3rdParty", true));
    EXPECT_EQ(Settings::getString("uname"), "");
    EXPECT_EQ(badgeText(), "LOGIN");
    EXPECT_EQ(levels()->getNumOfFinishedLevels(false), 0);
    EXPECT_FALSE(writableExists("a/states"));
    EXPECT_TRUE(coins()->isSkinLocked(4));
    EXPECT_EQ(coins()->getCoins(), balance) << "the balance stays";

    // Logged out, nothing goes to the server any more.
    harness_->clearLog();
    coins()->uploadValueToServer("s_5", 1);
    coins()->syncStates();
    EXPECT_TRUE(harness_->logContains("Not logged in, ignore"));

    // Logging in again brings the player's progress and skin back.
    loginByTouch("Ann");
    ASSERT_TRUE(stepUntil([&] { return levels()->getNumOfFinishedLevels(false) == 2; }));
    ASSERT_TRUE(stepUntil([&] {
        coins()->invalidateCache();
        return !coins()->isSkinLocked(4);
    }));
}

TEST_F(AccountFlowTest, ARejectedSessionOnAnyRequestLogsOutAndClearsBothStores) {
    // A session the server does not know (expired, or from another server).
    pf::FileUtils::getInstance()->setWritablePath(dirA_);
    resetGameStores();
    SecureSettings::setString("token", "session-the-server-never-gave");
    SecureSettings::setBool("3rdParty", true);
    Settings::set("uname", std::string("Ann"));
    SecureSettings::setInt("unlock", 7);
    IapManager::getInstance()->addCoins(300, false);
    ASSERT_TRUE(coins()->buyFish(5));
    install(dirA_);
    EXPECT_EQ(badgeText(), "Ann");
    // The launch's syncs carry the session; the first 403 ends it.
    ASSERT_TRUE(stepUntil([&] { return !accounts()->isLoggedIn(); }));
    letSyncsLand();
    EXPECT_EQ(badgeText(), "LOGIN");
    EXPECT_EQ(levels()->getNumOfFinishedLevels(false), 0);
    coins()->invalidateCache();
    EXPECT_TRUE(coins()->isFishLocked(5));
    EXPECT_EQ(Settings::getString("uname"), "");
}

TEST_F(AccountFlowTest, ARefusedQQTokenWhileLoggedOutKeepsTheLocalProgress) {
    install(dirA_);
    levels()->saveFinishTime(false, 0, 10.0f);
    levels()->saveFinishTime(false, 1, 10.0f);
    coins()->addCoins(200, false);
    ASSERT_TRUE(coins()->buySkin(3));
    LoginDialog* dialog = LoginDialog::show();
    ASSERT_NE(dialog, nullptr);
    harness_->stepSeconds(0.3);
    // A token signed with another key: the server answers 403.
    const std::string openId = DesktopHost::openIdFor("Eve");
    Rovav::onLoggedIn(
        kSocialQQ, openId,
        DesktopHost::makeQQToken("another-key", openId, std::time(nullptr) + 600, "abcdefghijklmnopqrst"),
        "Eve", "");
    ASSERT_TRUE(stepUntil([&] { return !WaitingDialog::isShowing(); }));
    EXPECT_FALSE(accounts()->isLoggedIn());
    EXPECT_NE(find<Toast>("Toast"), nullptr) << "the player is told";
    EXPECT_NE(find<LoginDialog>("LoginDialog"), nullptr) << "the dialog stays open after a failure";
    EXPECT_EQ(levels()->getNumOfFinishedLevels(false), 2) << "no session ended, nothing cleared";
    EXPECT_FALSE(coins()->isSkinLocked(3));
}

TEST_F(AccountFlowTest, ServerDownDuringLoginOrASyncAndRestartedBetweenTwoSyncs) {
    install(dirA_);
    // Down during the login: a toast, the dialog stays, no session.
    server_.stop();
    tap(badge()->getItem());
    harness_->stepSeconds(0.3);
    tap(find<LoginDialog>("LoginDialog")->getQQButton());
    hostSignsIn("Ann");
    ASSERT_TRUE(stepUntil([&] { return !WaitingDialog::isShowing(); }));
    EXPECT_FALSE(accounts()->isLoggedIn());
    EXPECT_NE(find<Toast>("Toast"), nullptr);
    EXPECT_TRUE(harness_->logContains("toast:Please check your network and try later"));
    EXPECT_NE(find<LoginDialog>("LoginDialog"), nullptr);
    harness_->stepSeconds(2);

    // Up again: the login goes through.
    ASSERT_TRUE(server_.restart()) << server_.error();
    tap(find<LoginDialog>("LoginDialog")->getQQButton());
    hostSignsIn("Ann");
    ASSERT_TRUE(stepUntil([&] { return accounts()->isLoggedIn(); }));
    letSyncsLand();

    // Down during a sync: the solve is kept locally, the session too.
    server_.stop();
    levels()->saveFinishTime(false, 0, 10.0f);
    levels()->saveFinishTime(false, 1, 10.0f);
    stepFor(0.5);
    EXPECT_EQ(levels()->getNumOfFinishedLevels(false), 2);
    EXPECT_TRUE(accounts()->isLoggedIn()) << "a failed request is no rejected session";

    // Restarted on the same data: the session is still good and the next sync carries the
    // counter the failed one could not.
    ASSERT_TRUE(server_.restart()) << server_.error();
    levels()->saveFinishTime(false, 2, 10.0f);
    letSyncsLand();
    EXPECT_TRUE(accounts()->isLoggedIn());
    install(dirB_);
    loginByTouch("Ann");
    ASSERT_TRUE(stepUntil([&] { return levels()->getNumOfFinishedLevels(false) == 3; }));
}

TEST_F(AccountFlowTest, NoTokenEverAppearsInTheLog) {
    install(dirA_);
    loginByTouch("Ann");
    letSyncsLand();
    levels()->saveFinishTime(false, 0, 10.0f);
    levels()->saveFinishTime(false, 1, 10.0f);
    coins()->addCoins(200, false);
    coins()->buySkin(2);
    letSyncsLand();
    install(dirB_);
    loginByTouch("Ann");
    letSyncsLand();
    const std::string session = NetworkUtils::getSessionToken();
    ASSERT_FALSE(session.empty());
    ASSERT_EQ(qqTokens_.size(), 2u);
    const std::string macA = qqTokens_[0].substr(qqTokens_[0].rfind('.') + 1);
    for (const std::string& line : harness_->logLines()) {
        EXPECT_EQ(line.find(session), std::string::npos) << line;
        for (const std::string& qq : qqTokens_) EXPECT_EQ(line.find(qq), std::string::npos) << line;
        EXPECT_EQ(line.find(macA), std::string::npos) << line;
    }
    EXPECT_TRUE(harness_->logContains("login: signed in as"));
}

TEST_F(AccountFlowTest, TheDesktopHostsSignInOverlayGivesATokenTheServerAccepts) {
    DesktopHost::Config config;
    config.qqKey = ServerProcess::kQqKey;
    DesktopHost desktop(config);
    DesktopHost::Callbacks callbacks;
    callbacks.onLoggedIn = [](int platform, const std::string& openId, const std::string& token,
                              const std::string& name, const std::string& avatar) {
        Rovav::onLoggedIn(platform, openId, token, name, avatar);
    };
    callbacks.onLoginFailed = [] { Rovav::onLoginFailed(); };
    desktop.setCallbacks(callbacks);
    Rovav::setHost(&desktop);
    struct Restore {
        RecordingHost* host;
        ~Restore() { Rovav::setHost(host); }
    } restore{&host_};
    install(dirA_);
    tap(badge()->getItem());
    harness_->stepSeconds(0.3);
    ASSERT_NE(find<LoginDialog>("LoginDialog"), nullptr);

    // Cancel: the failure's toast, the dialog stays open.
    tap(find<LoginDialog>("LoginDialog")->getQQButton());
    DesktopLoginOverlay* overlay = find<DesktopLoginOverlay>("DesktopLoginOverlay");
    ASSERT_NE(overlay, nullptr);
    harness_->clearLog();
    tap(overlay->getCancelButton());
    EXPECT_EQ(find<DesktopLoginOverlay>("DesktopLoginOverlay"), nullptr);
    EXPECT_TRUE(harness_->logContains("toast:登录失败"));
    EXPECT_NE(find<LoginDialog>("LoginDialog"), nullptr);
    EXPECT_FALSE(accounts()->isLoggedIn());

    // Signed in by name: the server takes the token and the game has a session.
    tap(find<LoginDialog>("LoginDialog")->getQQButton());
    overlay = find<DesktopLoginOverlay>("DesktopLoginOverlay");
    ASSERT_NE(overlay, nullptr);
    overlay->setName("Ann");
    tap(overlay->getSignInButton());
    ASSERT_TRUE(stepUntil([&] { return accounts()->isLoggedInBy3rdParty(); })) << server_.log();
    EXPECT_EQ(Settings::getString("openId"), DesktopHost::openIdFor("Ann"));
    harness_->stepSeconds(0.3);
    EXPECT_EQ(badgeText(), "Ann");
    EXPECT_EQ(find<LoginDialog>("LoginDialog"), nullptr);
}
