// The house ads against a capturing house-ad server on 127.0.0.1: a first run registers with
// a signed request and keeps the device token; a later run logs in with it, downloads the
// ad's picture and shows the dialog, which reports "show" and every tap; a 401 deletes the
// token file; only the first title of a run contacts the server; hostile or broken answers
// and an unusable token file show nothing and lose nothing.

#include <gtest/gtest.h>

#include <json/value.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdImageView.h"
#include "ads/KovAd.h"
#include "ads/KovAdDialog.h"
#include "app/AppDelegate.h"
#include "app/Utils.h"
#include "levels/SplashLayer.h"
#include "net/Digest.h"
#include "net/ServerUrls.h"
#include "platform/io/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/nodes/ClippingNode.h"
#include "tests/harness/GameStores.h"
#include "tests/net/CapturingServer.h"
#include "tests/net/NetTestEnv.h"
#include "ui/KovButton.h"

namespace {

// The scripted answers live in members that answer() reads while it handles a request, so a test
// sets them before the request goes out and may change them between two runs. The defaults
// describe a healthy server: registering yields "dev-1", a login succeeds with an ad, and the
// picture is delivered.
class KovAdTest : public NetTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it points the servers at a closed port; useServer()
        // below then overrides that with the capturing server.
        NetTest::SetUp();
        picture_ = pngBytes(600, 800);
        server_ = std::make_unique<CapturingServer>(
            [this](const CapturingServer::Request& r) { return answer(r); });
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a server that does not listen.
        ASSERT_TRUE(server_->isListening());
        ServerUrls::useServer(server_->url());
        ad_ = Json::Value(Json::objectValue);
        ad_["id"] = 7;
        // The picture lies on the capturing server too, so its download is recorded and can be
        // counted like the other requests.
        ad_["img"] = server_->url() + "kov/pic.png";
        ad_["url"] = "https://games.zuvozad.com/lumo2";
    }
    void TearDown() override {
        // The server's handler captures this fixture, so the server is destroyed while the
        // fixture's members are still alive and before the base class takes the network clients
        // down.
        server_.reset();
        NetTest::TearDown();
    }

    // Scripts the house-ad server by path. A path it does not know gets a 404 rather than a test
    // failure; the tests find unexpected requests by counting them.
    CapturingServer::Reply answer(const CapturingServer::Request& r) {
        CapturingServer::Reply reply;
        if (r.target == "/kov/register") {
            reply.body = registerBody_;
        } else if (r.target == "/kov/login") {
            reply.status = loginStatus_;
            Json::Value body(Json::objectValue);
            if (!loginToken_.empty()) body["token"] = loginToken_;
            // Three forms are possible: an object is sent as the ad, a null ad_ leaves the member
            // out, and a null ad_ with sendNullAd_ sends an explicit null.
            if (!ad_.isNull() || sendNullAd_) body["ad"] = ad_;
            // A non-empty loginRaw_ replaces the whole body, so ad_ and loginToken_ then have no
            // effect; loginStatus_ still applies.
            reply.body = loginRaw_.empty() ? toStyledJson(body) : loginRaw_;
        } else if (r.target == "/kov/stats") {
            reply.body = "{}";
        } else if (r.target == "/kov/pic.png") {
            reply.contentType = "image/png";
            reply.status = pictureStatus_;
            reply.body = picture_;
        } else {
            reply.status = 404;
        }
        return reply;
    }

    std::vector<CapturingServer::Request> kov(const std::string& what) const {
        return server_->requestsTo("/kov/" + what);
    }
    // Counts by the common path prefix, so registrations, logins, reports and picture downloads
    // all add to it.
    size_t kovRequests() const { return server_->requestsTo("/kov/").size(); }
    void writeToken(const std::string& text) {
        pf::FileUtils::getInstance()->writeStringToFile(text, harness_->writablePath() + "token");
    }
    // Null while no dialog is up, which is how the tests check that nothing is shown.
    KovAdDialog* dialog() const { return find<KovAdDialog>("KovAdDialog"); }
    // The events reported so far, in order.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& r : kov("stats")) out.push_back(r.body);
        return out;
    }
    // Runs the launch and waits until the login has been answered and the run has settled.
    void launchAndWaitForTheDialog() {
        launch();
        // Waits for the "show" report as well as the dialog, because the report reaches the server
        // separately. The callers can therefore count on exactly one event at this point.
        ASSERT_TRUE(stepUntil([&] { return dialog() != nullptr && events().size() == 1; }))
            << "no house ad came up";
        harness_->stepSeconds(0.4);  // the entrance
    }

    std::string picture_;
    // The same token that most tests put in the file by hand, so a test that must tell a new
    // registration from the old file sets another one.
    std::string registerBody_ = R"({"token":"dev-1"})";
    int loginStatus_ = 200;
    std::string loginToken_;
    std::string loginRaw_;
    bool sendNullAd_ = false;
    int pictureStatus_ = 200;
    Json::Value ad_;
    std::unique_ptr<CapturingServer> server_;
};

}  // namespace

TEST_F(KovAdTest, AFirstRunRegistersWithASignedRequestAndShowsNothing) {
    // Set before the launch because the channel goes into both the request body and the signed
    // text.
    host_.channel = "Test";
    launch();
    // The token file appears only once the registration's answer has been handled. The further 0.3
    // seconds give a wrongly sent login or picture request time to show up in the count.
    ASSERT_TRUE(stepUntil([&] { return writableExists("token"); }));
    stepFor(0.3);
    ASSERT_EQ(kovRequests(), 1u) << "register only";
    const CapturingServer::Request r = kov("register")[0];
    EXPECT_EQ(r.method, "POST");
    ASSERT_FALSE(r.body.empty());
    EXPECT_EQ(r.body.back(), '\n');
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Content-Length"), std::to_string(r.body.size()));
    // The house-ad server is not the game's API, so neither the API's own headers nor an
    // Authorization header may be on a registration.
    for (const char* apiHeader :
         {"X-KOV-SESSION-TOKEN", "x-channel", "x-version", "x-platform", "Authorization"})
        EXPECT_FALSE(r.hasHeader(apiHeader)) << apiHeader;

    Json::Value body;
    ASSERT_TRUE(parseJson(r.body, body));
    EXPECT_EQ(body["ch"].asString(), "Test");
    EXPECT_TRUE(body["platform"].isInt());
    EXPECT_EQ(body["platform"].asInt(), 1);
    EXPECT_EQ(body["model"].asString(), host_.model);
    EXPECT_EQ(body["os"].asString(), host_.osVersion);
    EXPECT_EQ(body["idfa"].asString(), host_.idfa);
    EXPECT_EQ(body["pkg"].asString(), host_.package);
    EXPECT_EQ(body["version"].asString(), host_.version);
    EXPECT_EQ(body["build"].asString(), host_.build);
    ASSERT_TRUE(body["t"].isIntegral());
    // The time is read back from the body because the signature covers the exact value sent; a
    // time taken here could differ by a second and change the digest.
    const std::string t = std::to_string(body["t"].asInt64());
    EXPECT_NEAR(body["t"].asDouble(), 1700000000.0, 60);
    // The signed text is the values without separators, in the alphabetical order of their keys:
    // build, ch, idfa, model, os, pkg, platform, t, version, then a fixed ending. The platform
    // number goes in as the text "1". A new field in the body would need its place in this order.
    const std::string signed_ = host_.build + "Test" + host_.idfa + host_.model + host_.osVersion +
                                host_.package + "1" + t + host_.version + "lumo-kov-sign-01";
    EXPECT_EQ(body["sign"].asString(), Digest::sha256Hex(signed_));
    EXPECT_EQ(body["sign"].asString().size(), 64u);

    EXPECT_EQ(readWritable("token"), "dev-1");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(KovAdTest, ALaterRunLogsInShowsTheAdAndReportsTheShowAndEveryTap) {
    writeToken("dev-1");
    launchAndWaitForTheDialog();
    ASSERT_EQ(kov("login").size(), 1u);
    EXPECT_EQ(kov("login")[0].method, "GET");
    EXPECT_EQ(kov("login")[0].header("Authorization"), "Bearer dev-1");
    EXPECT_TRUE(kov("register").empty());
    EXPECT_EQ(kov("pic.png").size(), 1u);

    KovAdDialog* d = dialog();
    ASSERT_NE(d->getPicture(), nullptr);
    EXPECT_EQ(d->getAd()->id, 7);
    EXPECT_EQ(d->getPicture()->getContentSize().width, 600);
    EXPECT_EQ(d->getPicture()->getContentSize().height, 800);
    // The body is compared as exact text, so its compact form, its sorted keys and the newline at
    // the end are all part of what is checked.
    EXPECT_EQ(events(), (std::vector<std::string>{"{\"evt\":\"show\",\"id\":7}\n"}));
    EXPECT_EQ(kov("stats")[0].header("Authorization"), "Bearer dev-1");
    EXPECT_EQ(kov("stats")[0].header("Content-Type"), "application/json");

    // Pressed, only the picture's pixels are tinted; a finger that slides off is no tap.
    AdImageView* picture = d->getPicture();
    EXPECT_FALSE(picture->getHighlight()->isVisible());
    harness_->touchBegin(worldCentre(picture));
    EXPECT_TRUE(picture->getHighlight()->isVisible());
    EXPECT_FLOAT_EQ(picture->getHighlight()->getAlphaThreshold(), 0.5f);
    // The touch starts on the picture and ends in a corner of the screen, off the picture: the
    // tint must go and the link must stay closed.
    harness_->touchMove(pf::Vec2(5, 5));
    harness_->touchEnd(pf::Vec2(5, 5));
    EXPECT_FALSE(picture->getHighlight()->isVisible());
    EXPECT_TRUE(host_.callsStartingWith("openLink").empty());

    // Each tap on the picture opens the link and reports a click; the dialog stays.
    for (int i = 1; i <= 2; ++i) {
        // Clears what the previous pass played, so each tap has to produce a sound of its own.
        clearSounds();
        tap(d->getPicture());
        EXPECT_EQ(host_.callsStartingWith("openLink").size(), static_cast<size_t>(i));
        EXPECT_FALSE(playedSounds().empty()) << "the click sound";
        // The report arrives some frames after the tap, so it is waited for. The "show" event
        // comes first in the list: the first tap makes two events, the second makes three.
        ASSERT_TRUE(stepUntil([&] { return events().size() == static_cast<size_t>(i) + 1; }));
        EXPECT_EQ(events().back(), "{\"evt\":\"click\",\"id\":7}\n");
        EXPECT_EQ(dialog(), d);
    }
    EXPECT_EQ(host_.callsStartingWith("openLink")[0], "openLink(https://games.zuvozad.com/lumo2)");

    // The close button, at the picture's top right, closes it.
    KovButton* close = d->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), d->getPicture());
    EXPECT_EQ(close->getLocalZOrder(), 10);
    // The position is in the picture's own coordinates, as the button is its child: 600 - 40 = 560
    // across and 800 - 40 = 760 up.
    EXPECT_FLOAT_EQ(close->getPositionX(), 560);
    EXPECT_FLOAT_EQ(close->getPositionY(), 760);
    clearSounds();
    tap(close);
    EXPECT_FALSE(playedSounds().empty());
    // Closing takes a moment, so the dialog is looked up again only after half a second; d must
    // not be used from here on.
    harness_->stepSeconds(0.5);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(events().size(), 3u) << "closing reports nothing";
    // Looks through the whole log of the run, which by now covers the login, the picture, the
    // reports and the closing.
    for (const std::string& line : harness_->logLines())
        EXPECT_EQ(line.find("dev-1"), std::string::npos) << "the device token is never logged: " << line;
}

TEST_F(KovAdTest, APictureLargerThanTheScreenIsScaledDownToFitIt) {
    // Replaced before the launch, since the server hands out whatever picture_ holds when the
    // download arrives.
    picture_ = pngBytes(1500, 3000);
    writeToken("dev-1");
    launchAndWaitForTheDialog();
    AdImageView* picture = dialog()->getPicture();
    EXPECT_EQ(picture->getContentSize().width, 1500);
    // The smaller ratio wins, so both sides fit and the proportions stay. On a screen of 750 x
    // 1334, for example, the ratios are 0.5 and about 0.445, and 0.445 is used. The content size
    // keeps the picture's own pixels; only the scale changes.
    const float fit = std::min(getVisibleWidth() / 1500, getVisibleHeight() / 3000);
    EXPECT_FLOAT_EQ(picture->getScale(), fit);
    // The close button stays on the screen.
    const pf::Vec2 close = worldCentre(dialog()->getCloseButton());
    EXPECT_LT(close.x, getVisibleWidth());
    EXPECT_LT(close.y, getVisibleHeight());
}

TEST_F(KovAdTest, TheTitleBuiltAgainInTheSameRunDoesNotContactTheServer) {
    writeToken("dev-1");
    // Without an ad the login is the run's only request, so any later increase of the count must
    // come from a title built again.
    ad_ = Json::Value();
    launch();
    ASSERT_TRUE(stepUntil([&] { return kovRequests() == 1; }));
    for (int i = 0; i < 2; ++i) {
        // Each pass builds the title scene anew and lets the change of scenes finish, so the title
        // gets two more chances to start the ads.
        switch2Scene(SplashLayer::createScene(), 0.8f);
        settle();
    }
    stepFor(0.5);
    EXPECT_EQ(kovRequests(), 1u);
    EXPECT_TRUE(KovAd::isStarted());
}

TEST_F(KovAdTest, A401DeletesTheTokenFileAndTheNextRunRegistersAgain) {
    writeToken("dev-1");
    loginStatus_ = 401;
    launch();
    // The file's disappearance is the sign that the 401 has been handled. The wait after it would
    // reveal a registration made in the same run.
    ASSERT_TRUE(stepUntil([&] { return !writableExists("token"); }));
    stepFor(0.3);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(KovAd::getTokenForTesting(), "dev-1") << "the run keeps its token in memory";
    EXPECT_TRUE(kov("register").empty());

    // The next run.
    KovAd::resetForTesting();
    loginStatus_ = 200;
    registerBody_ = R"({"token":"dev-9"})";
    KovAd::showIfReady();
    // Waits for the new token's text and not just for a file, which proves that the second
    // registration's answer was stored.
    ASSERT_TRUE(stepUntil([&] { return readWritable("token") == "dev-9"; }));
    EXPECT_EQ(kov("register").size(), 1u);
}

TEST_F(KovAdTest, ALoginAnswerWithANewTokenButNoAdUpdatesTheTokenAndShowsNothing) {
    struct Case {
        const char* what;
        bool nullAd;
    };
    for (const Case& c : {Case{"no ad member", false}, Case{"a null ad", true}}) {
        SCOPED_TRACE(c.what);
        // Each case is a run of its own; without the reset the second showIfReady() would count as
        // the same run and send nothing.
        KovAd::resetForTesting();
        writeToken("dev-1");
        ad_ = Json::Value();
        sendNullAd_ = c.nullAd;
        loginToken_ = "dev-2";
        // The server's record grows over both cases, so the expected count is relative: the login
        // alone adds one.
        const size_t before = kovRequests();
        KovAd::showIfReady();
        ASSERT_TRUE(stepUntil([&] { return readWritable("token") == "dev-2"; }));
        stepFor(0.3);
        EXPECT_EQ(kovRequests(), before + 1) << "no picture, no report";
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(KovAdTest, HostileOrBrokenAnswersShowNothingAndKeepTheToken) {
    pf::HttpClient::getInstance()->setTimeoutForRead(2);
    struct Case {
        const char* what;
        const char* img;  // "" = the server's picture
        const char* link;
        const char* loginRaw;
        const char* newToken;
        int pictureStatus;
    };
    // A row with loginRaw text ignores its picture and link columns. The \r\n in the token row is
    // a JSON escape inside a raw string, so it becomes a real line break only when the client
    // parses the answer. The last row is a well-formed ad whose picture alone fails.
    const Case cases[] = {
        {"a local picture", "file:///etc/passwd", "https://games.zuvozad.com/a", "", "", 200},
        {"a picture path", "/etc/passwd", "https://games.zuvozad.com/a", "", "", 200},
        {"a script link", "", "javascript:alert(1)", "", "", 200},
        {"an app link", "", "intent://evil#Intent;end", "", "", 200},
        {"not JSON", "", "", "<html>", "", 200},
        {"a JSON list", "", "", "[1]", "", 200},
        {"an ad that is a number", "", "", R"({"ad": 5})", "", 200},
        {"a token that breaks headers", "", "", R"({"token": "a\r\nX-Evil: 1"})", "", 200},
        {"a missing picture", "", "https://games.zuvozad.com/a", "", "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KovAd::resetForTesting();
        writeToken("dev-1");
        ad_ = Json::Value(Json::objectValue);
        ad_["id"] = 3;
        // The temporary URL lives until the end of this statement, and the JSON value copies the
        // text, so the pointer does not outlast its string.
        ad_["img"] = *c.img ? c.img : (server_->url() + "kov/pic.png").c_str();
        ad_["url"] = c.link;
        loginRaw_ = c.loginRaw;
        loginToken_ = c.newToken;
        pictureStatus_ = c.pictureStatus;
        const size_t logins = kov("login").size();
        KovAd::showIfReady();
        // Waits for this row's login to arrive, then leaves 0.4 seconds for the answer to be
        // handled and for a dialog or report that should not come.
        ASSERT_TRUE(stepUntil([&] { return kov("login").size() == logins + 1; }));
        stepFor(0.4);
        EXPECT_EQ(dialog(), nullptr);
        // Not relative to a count taken before: no row may report anything, so the list stays
        // empty throughout the loop.
        EXPECT_TRUE(kov("stats").empty());
        EXPECT_EQ(readWritable("token"), "dev-1");
    }
}

TEST_F(KovAdTest, ATokenFileThatCannotBeUsedIsNeitherLostNorSent) {
    // A folder where the file should be: unreadable, left alone, nothing sent this run.
    ASSERT_TRUE(pf::FileUtils::getInstance()->createDirectory(harness_->writablePath() + "token"));
    KovAd::showIfReady();
    stepFor(0.3);
    EXPECT_EQ(kovRequests(), 0u);
    EXPECT_TRUE(pf::FileUtils::getInstance()->isDirectoryExist(harness_->writablePath() + "token"));
    // The folder has to go before the second half can write a real file under the same name.
    pf::FileUtils::getInstance()->removeDirectory(harness_->writablePath() + "token");

    // Bytes that are no token: kept aside, then a new registration replaces the file.
    KovAd::resetForTesting();
    // The length counts every byte: two control bytes, nine characters of text and the newline
    // make 12. The same bytes are expected in the copy kept aside.
    writeToken(std::string("\x01\x02 no token\n", 12));
    KovAd::showIfReady();
    ASSERT_TRUE(stepUntil([&] { return readWritable("token") == "dev-1"; }));
    EXPECT_EQ(readWritable("token.bad"), std::string("\x01\x02 no token\n", 12));
    // Exactly one registration over both halves, so the folder case added none; the unusable bytes
    // also led to no login.
    EXPECT_EQ(kov("register").size(), 1u);
    EXPECT_TRUE(kov("login").empty());
}

TEST_F(KovAdTest, NoServerMeansNoAdAndNoChange) {
    // Overrides the fixture's server, which keeps running unused, so that connecting fails.
    ServerUrls::useServer(kNoServer);
    writeToken("dev-1");
    launch();
    stepFor(0.5);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(readWritable("token"), "dev-1");
    // A failed login still counts as this run's start.
    EXPECT_TRUE(KovAd::isStarted());
}
