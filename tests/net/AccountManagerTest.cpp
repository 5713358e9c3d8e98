// The account manager and the login screens against a capturing server of the test: what the
// login request carries, answers that hold no session, logout while logged out, listeners,
// a sync answer that arrives after a logout, the badge's name limit and built-in avatar, and
// the title without a login.

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "net/AccountListener.h"
#include "net/AccountManager.h"
#include "net/LoginButton.h"
#include "net/LoginDialog.h"
#include "net/LogoutDialog.h"
#include "net/ServerUrls.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "shop/IapManager.h"
#include "tests/net/CapturingServer.h"
#include "tests/net/NetTestEnv.h"
#include "ui/Toast.h"
#include "ui/WaitingDialog.h"

namespace {

// The tests pass its address from the stack, so each registration has to be removed before the
// object goes out of scope.
struct CountingListener : AccountListener {
    int changed = 0, failed = 0;
    void onAccountChanged() override { ++changed; }
    void onLoginFailed() override { ++failed; }
};

class AccountManagerTest : public NetTest {
protected:
    AccountManager* accounts() { return AccountManager::getInstance(); }
    // Writes a session straight into the two stores and then has the manager read them, so a test
    // gets a logged-in player without a login request. The stores come first because loadUser() is
    // what picks the values up.
    void logIn(const std::string& token, const std::string& name) {
        SecureSettings::setString("token", token);
        SecureSettings::setBool("3rdParty", true);
        Settings::set("uname", name);
        accounts()->loadUser();
    }
    Json::Value bodyOf(const CapturingServer::Request& r) {
        Json::Value v;
        parseJson(r.body, v);
        return v;
    }
};

}  // namespace

TEST_F(AccountManagerTest, TheLoginRequestCarriesTheQQSignInAndAnAnswerWithoutASessionIsAFailure) {
    struct Case {
        const char* answer;
        bool session;  // the answer holds a usable session
    };
    // Only the first row holds a session. The others lack it in different ways: no user, a user
    // without a token, a token with a space in it, and a user that is a string instead of an
    // object.
    const Case cases[] = {
        {R"({"user": {"sessionToken": "s3ss10n", "name": "Ann Q", "avatar": "http://127.0.0.1:9/a.png"}})",
         true},
        {R"({"ok": true})", false},
        {R"({"user": {"name": "Ann Q"}})", false},
        {R"({"user": {"sessionToken": "has space"}})", false},
        {R"({"user": "s3ss10n"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every path gets the same body, the syncs after a login included. The handler refers to
        // c, which outlives the server of its round.
        CapturingServer server([&](const CapturingServer::Request&) {
            CapturingServer::Reply reply;
            reply.body = c.answer;
            return reply;
        });
        ASSERT_TRUE(server.isListening());
        ServerUrls::useServer(server.url());
        launch();
        // An earlier session of another player.
        logIn("old-session", "Old");
        // Registered after launch() and logIn(), so the counts start with the attempt itself; the
        // log is cleared for the same reason.
        CountingListener listener;
        accounts()->addListener(&listener);
        harness_->clearLog();
        Rovav::onLoggedIn(kSocialQQ, "open-1", "qq-access", "Ann", "http://127.0.0.1:9/q.png");
        // The server records a request before it is answered, so its arrival alone would be too
        // early to check results. The end of the waiting dialog shows that the answer was handled.
        ASSERT_TRUE(stepUntil(
            [&] { return !server.requestsTo("/user/loginByQQ").empty() && !WaitingDialog::isShowing(); }));
        const CapturingServer::Request request = server.requestsTo("/user/loginByQQ").front();
        EXPECT_EQ(request.method, "POST");
        const Json::Value sent = bodyOf(request);
        // Compared as a JSON number: the string "2" would not match.
        EXPECT_EQ(sent["gameid"], Json::Value(2));
        EXPECT_EQ(sent["openid"], "open-1");
        EXPECT_EQ(sent["token"], "qq-access");
        EXPECT_EQ(sent["name"], "Ann");
        EXPECT_EQ(sent["avatar"], "http://127.0.0.1:9/q.png");
        if (c.session) {
            // Name and avatar come from the answer, not from the sign-in: "Ann Q" replaces "Ann"
            // and a.png replaces q.png. The answer has no open id, so "open-1" can only come from
            // the sign-in.
            EXPECT_EQ(SecureSettings::getString("token"), "s3ss10n");
            EXPECT_EQ(accounts()->getUser().name, "Ann Q");
            EXPECT_EQ(accounts()->getUser().openId, "open-1");
            EXPECT_EQ(Settings::getString("avatar"), "http://127.0.0.1:9/a.png");
            EXPECT_EQ(listener.changed, 1);
            // The login's syncs follow with the new session.
            ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/user/states/2").size() == 1; }));
            // The header must hold the new token, not "old-session", so the session has to be in
            // force before the first sync goes out.
            EXPECT_EQ(server.requestsTo("/user/states/2")[0].header("X-KOV-SESSION-TOKEN"), "s3ss10n");
        } else {
            // The earlier player loses nothing by a failed attempt: token and name stay, and the
            // listeners hear of a failure, not of a change.
            EXPECT_EQ(SecureSettings::getString("token"), "old-session") << "the stored session stays";
            EXPECT_EQ(Settings::getString("uname"), "Old");
            EXPECT_EQ(listener.changed, 0);
            EXPECT_EQ(listener.failed, 1);
            EXPECT_TRUE(harness_->logContains("toast:Please check your network and try later"));
        }
        accounts()->removeListener(&listener);
        harness_->stepSeconds(2);  // the toast goes
    }
}

// A JSON answer without a session brings a toast, but a body that does not parse only takes the
// waiting dialog down. The log is cleared before the attempt so that a toast from the start cannot
// count.
TEST_F(AccountManagerTest, ABodyThatIsNotJsonEndsTheAttemptSilently) {
    CapturingServer server([](const CapturingServer::Request&) {
        CapturingServer::Reply reply;
        reply.body = "<html>hello</html>";
        reply.contentType = "text/html";
        return reply;
    });
    ServerUrls::useServer(server.url());
    launch();
    harness_->clearLog();
    Rovav::onLoggedIn(kSocialQQ, "open-1", "qq-access", "Ann", "");
    ASSERT_TRUE(stepUntil([&] { return !WaitingDialog::isShowing(); }));
    EXPECT_FALSE(accounts()->isLoggedIn());
    EXPECT_FALSE(harness_->logContains("toast:"));
}

TEST_F(AccountManagerTest, OnlyAQQSignInLogsInAndAHostFailureShowsItsToast) {
    CapturingServer server([](const CapturingServer::Request&) { return CapturingServer::Reply(); });
    ServerUrls::useServer(server.url());
    launch();
    Rovav::onLoggedIn(kSocialWeChat, "open-1", "tok", "Ann", "");
    // That nothing is sent has no event to wait for, so a fixed time passes before the check.
    stepFor(0.3);
    EXPECT_TRUE(server.requestsTo("/user/loginByQQ").empty());
    EXPECT_FALSE(WaitingDialog::isShowing());

    // No attempt is running here, so the dialog is put up by hand to give the host's failure
    // something to close.
    WaitingDialog::show(WaitingDialog::kStyleBlocking);
    harness_->clearLog();
    Rovav::onLoginFailed();
    EXPECT_FALSE(WaitingDialog::isShowing());
    EXPECT_TRUE(harness_->logContains("toast:登录失败"));
}

TEST_F(AccountManagerTest, LogoutWhileLoggedOutStillClearsBothStoresAndTellsTheListeners) {
    launch();
    // Gives the logout something to clear: a finished level, and skin 1 paid for from the 200
    // coins.
    LevelManager::getInstance()->saveFinishTime(false, 0, 9.0f);
    IapManager::getInstance()->addCoins(200, false);
    ASSERT_TRUE(IapManager::getInstance()->buySkin(1));
    CountingListener a, b;
    accounts()->addListener(&a);
    accounts()->addListener(&b);
    // The second entry of a sits behind b, so removing b has to leave both entries of a in place.
    accounts()->addListener(&a);
    accounts()->removeListener(&b);
    CountingListener never;
    accounts()->removeListener(&never);  // changes nothing

    accounts()->logout();
    EXPECT_EQ(a.changed, 2) << "added twice, told twice";
    EXPECT_EQ(b.changed, 0);
    EXPECT_EQ(LevelManager::getInstance()->getNumOfFinishedLevels(false), 0);
    EXPECT_TRUE(IapManager::getInstance()->isSkinLocked(1));
    // Called once for each of the two registrations, so none is left pointing at the stack.
    accounts()->removeListener(&a);
    accounts()->removeListener(&a);
}

TEST_F(AccountManagerTest, ASyncAnswerThatArrivesAfterALogoutIsDropped) {
    // The answers to the coin and progress syncs arrive after the logout, with unlocks and
    // progress of the account that has gone by then.
    CapturingServer server([](const CapturingServer::Request& r) {
        CapturingServer::Reply reply;
        // rfind() with position 0 looks only at the start of the target, so this is a prefix test:
        // the states path gets the unlocks, any other path gets the progress.
        reply.body = r.target.rfind("/user/states/2", 0) == 0
                         ? R"({"s_5": 1, "f_4": true})"
                         : R"({"state": {"last_level": 9, "last_senior": 4}})";
        return reply;
    });
    ServerUrls::useServer(server.url());
    launch();
    logIn("sess-1", "Ann");
    // No frame runs between the two syncs and the logout. The handler answers only while the test
    // steps, so neither answer can come before the logout.
    IapManager::getInstance()->syncStates();
    LevelManager::getInstance()->syncState(true);
    accounts()->logout();
    ASSERT_TRUE(stepUntil([&] { return server.requestCount() >= 2; }));
    // The request count rises on arrival, before the answers are sent; this time lets them reach
    // the client. Their s_5, f_4, last_level 9 and last_senior 4 must then leave no trace in the
    // checks below.
    stepFor(0.8);
    IapManager::getInstance()->invalidateCache();
    EXPECT_TRUE(IapManager::getInstance()->isSkinLocked(5));
    EXPECT_TRUE(IapManager::getInstance()->isFishLocked(4));
    EXPECT_EQ(LevelManager::getInstance()->getNumOfFinishedLevels(false), 0);
    EXPECT_EQ(LevelManager::getInstance()->getNumOfFinishedLevels(true), 0);
}

TEST_F(AccountManagerTest, TheBadgeLimitsALongNameAndShowsTheBuiltInAvatarWithoutOne) {
    launch();
    struct Case {
        std::string name;
        bool cut;
    };
    // The limit is one of width, not of length. The last name has 20 characters of three UTF-8
    // bytes each, 60 bytes like the row of W, so it also covers text where a cut between bytes
    // could split a character.
    const Case cases[] = {
        {"Ann", false},
        {std::string(60, 'W'), true},
        {"一二三四五六七八九十一二三四五六七八九十", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn("sess-1", c.name);
        // logIn() does not touch the avatar, so it is emptied here and the user read a second
        // time. The notification comes last so that the listeners find the finished user.
        Settings::set("avatar", std::string(""));
        accounts()->loadUser();
        accounts()->notifyListeners(true);
        LoginButton* badge = find<LoginButton>("LoginButton");
        ASSERT_NE(badge, nullptr);
        // The label still returns the full name even when it is too wide; the limit applies to
        // what is drawn.
        EXPECT_EQ(badge->getLabel()->getString(), c.name);
        const float itemWidth = badge->getItem()->getContentSize().width;
        EXPECT_LE(badge->getLabel()->getContentSize().width, LoginButton::kMaxNameWidth);
        EXPECT_LE(itemWidth, 420);
        if (c.cut) {
            // A name that is cut fills the item to exactly 420, while "Ann" only has to stay
            // within it.
            EXPECT_EQ(itemWidth, 420);
        }
        EXPECT_EQ(badge->getAvatar(), nullptr) << "no avatar URL: the built-in frame";
        // The item's right edge sits 28 points inside the screen's right edge.
        const pf::Rect box = badge->getItem()->getBoundingBox();
        // The box is in the parent's coordinates, which start at the screen's center, so the
        // center is added first. With a visible width of 1280, a right edge at 612 becomes 612 +
        // 640 = 1252, which is 1280 - 28.
        EXPECT_NEAR(box.getMaxX() + getCenter().x, getVisibleWidth() - 28, 0.5);
    }
}

TEST_F(AccountManagerTest, TheTitleShowsTheBadgeOnlyWhenTheHostSupportsLogin) {
    host_.login = false;
    launch();
    EXPECT_EQ(find<LoginButton>("LoginButton"), nullptr);
    host_.login = true;
    // The title is built a second time because the flag changed after launch() had made the first
    // one.
    harness_->runScene(SplashLayer::createScene());
    settle();
    EXPECT_NE(find<LoginButton>("LoginButton"), nullptr);
}

TEST_F(AccountManagerTest, TheDialogsSlideInAndOutAndTheirCloseButtonsCloseThem) {
    launch();
    LoginDialog* login = LoginDialog::show();
    ASSERT_NE(login, nullptr);
    const float vh = getVisibleHeight();
    // Checked before any frame has run, while the dialog is still at its start. After 0.3 seconds
    // it has to rest at 0 with opacity 0x66, which is 102 of 255 or 40 percent.
    EXPECT_FLOAT_EQ(login->getContainer()->getPosition().y, vh) << "starts one screen above";
    EXPECT_EQ(login->getOpacity(), 0);
    harness_->stepSeconds(0.3);
    EXPECT_FLOAT_EQ(login->getContainer()->getPosition().y, 0);
    EXPECT_EQ(login->getOpacity(), 0x66);
    // The QQ button bobs 15 points down and back.
    const float y0 = login->getQQButton()->getPosition().y;
    // The button starts at -111 and its lowest point is -111 - 15 = -126. The first bound is
    // strict: the movement must already have begun.
    EXPECT_LT(y0, -111);
    EXPECT_GE(y0, -126);
    host_.calls.clear();
    tap(login->getQQButton());
    EXPECT_EQ(host_.callsStartingWith("loginQQ").size(), 1u);
    EXPECT_NE(find<LoginDialog>("LoginDialog"), nullptr) << "stays open while the host signs in";
    pf::Node* close = login->getMenu()->getChildByTag(AccountDialog::kTagClose);
    ASSERT_NE(close, nullptr);
    tap(close);
    // Closing slides the dialog out first, so it can be looked up as gone only after this time.
    harness_->stepSeconds(0.3);
    EXPECT_EQ(find<LoginDialog>("LoginDialog"), nullptr);

    // A session is needed here, or the last check, that closing keeps the player logged in, would
    // prove nothing.
    logIn("sess-1", "Ann");
    LogoutDialog* logout = LogoutDialog::show();
    ASSERT_NE(logout, nullptr);
    harness_->stepSeconds(0.3);
    tap(logout->getMenu()->getChildByTag(AccountDialog::kTagClose));
    harness_->stepSeconds(0.3);
    EXPECT_EQ(find<LogoutDialog>("LogoutDialog"), nullptr);
    EXPECT_TRUE(accounts()->isLoggedIn()) << "closing is no logout";
}
