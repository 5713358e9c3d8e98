// The remote configuration's download over real HTTP: the launch asks once with the package,
// channel and version; an answer that parses replaces the values and the cache file byte for
// byte; a failed, broken or non-JSON answer leaves both as they were; a first start offline
// reads the defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ConfigManager.h"
#include "net/ServerUrls.h"
#include "platform/io/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "tests/harness/GameStores.h"
#include "tests/net/CapturingServer.h"
#include "tests/net/NetTestEnv.h"

namespace {

// Runs each test against one server whose configuration answer is config_. The handler copies it
// for each request on the test's thread, so a test can change it between steps without a lock.
class ConfigLoadTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        server_ = std::make_unique<CapturingServer>([this](const CapturingServer::Request& r) {
            CapturingServer::Reply reply = config_;
            // 11 is the length of "/v2/configs". Other requests of the start get a 404, so they
            // never receive the configuration's body.
            if (r.target.compare(0, 11, "/v2/configs") != 0) {
                reply = CapturingServer::Reply();
                reply.status = 404;
            }
            return reply;
        });
        ASSERT_TRUE(server_->isListening());
        ServerUrls::useServer(server_->url());
        host_.channel = "Test";
        host_.version = "2.1.0";
    }
    void TearDown() override {
        // The server goes first, so its connections have ended before the base class takes down
        // the environment.
        server_.reset();
        NetTest::TearDown();
    }

    ConfigManager* config() { return ConfigManager::getInstance(); }
    // A cache file from an earlier run, read as a new start would.
    void writeCache(const std::string& text) {
        pf::FileUtils::getInstance()->writeStringToFile(text, harness_->writablePath() + "configs");
        // Writing the file alone changes no value in memory; this read puts it in force.
        config()->loadCache();
    }
    size_t configRequests() const { return server_->requestsTo("/v2/configs").size(); }

    CapturingServer::Reply config_;
    std::unique_ptr<CapturingServer> server_;
};

}  // namespace

TEST_F(ConfigLoadTest, TheLaunchAsksOnceAndTheAnswerIsInForceAndCached) {
    config_.body = R"({"adi": 5, "launchAD": 1, "hostKey": "v"})";
    launch();
    // Waits for the value and not for the request, since 5 can only come from the parsed answer:
    // the fallback is 3.
    ASSERT_TRUE(stepUntil([&] { return config()->getInt("adi", 3) == 5; }));
    ASSERT_EQ(configRequests(), 1u);
    EXPECT_EQ(server_->requestsTo("/v2/configs")[0].target,
              "/v2/configs?pkg=com.zuvozad.lumo&ch=Test&v=2.1.0");
    EXPECT_EQ(config()->getInt(ConfigManager::kKeyLaunchAd, 0), 1);
    EXPECT_EQ(config()->getString("hostKey", ""), "v");
    EXPECT_EQ(readWritable("configs"), config_.body) << "the body exactly";
    stepFor(0.5);
    EXPECT_EQ(configRequests(), 1u) << "nothing is fetched again in the run";
}

TEST_F(ConfigLoadTest, ANewCopyReplacesTheOldOneAndAbsentKeysFallBack) {
    writeCache(R"({"adi": 7, "launchAD": 1})");
    ASSERT_EQ(config()->getInt("adi", 3), 7);
    config_.body = R"({"other": 1})";
    // The download is started directly, without a launch, so the cache read above is what the
    // answer has to replace.
    config()->load();
    ASSERT_TRUE(stepUntil([&] { return config()->getInt("other", 0) == 1; }));
    // The new copy has no adi, so the result is the default 3 and not the 7 of the old cache: the
    // values are replaced as a whole, not merged. launchAD falls from 1 to 0 in the same way.
    EXPECT_EQ(config()->getInt(ConfigManager::kKeyInterstitialInterval,
                               ConfigManager::kDefaultInterstitialInterval),
              3);
    EXPECT_EQ(config()->getInt(ConfigManager::kKeyLaunchAd, 0), 0);
    EXPECT_EQ(readWritable("configs"), config_.body);
}

TEST_F(ConfigLoadTest, AFailedOrUnusableAnswerLeavesTheCacheAndTheValues) {
    // Short enough for the silent row to time out within the 2.5 seconds it is given below.
    pf::HttpClient::getInstance()->setTimeoutForRead(2);
    struct Case {
        const char* what;
        int status;
        const char* body;
        CapturingServer::Mode mode;
    };
    // Where a row has an adi it is 1, so using it by mistake would show against the cached 7. The
    // 500 row and the cut row hold complete JSON; only the status or the announced length makes
    // them unusable.
    const Case cases[] = {
        {"a 500 with JSON", 500, R"({"adi": 1})", CapturingServer::Mode::kNormal},
        {"not JSON", 200, "<html>busy</html>", CapturingServer::Mode::kNormal},
        {"a JSON list", 200, "[1, 2]", CapturingServer::Mode::kNormal},
        {"an empty body", 200, "", CapturingServer::Mode::kNormal},
        {"a cut body", 200, R"({"adi": 1})", CapturingServer::Mode::kTruncated},
        {"garbage", 200, "", CapturingServer::Mode::kGarbage},
        {"silence", 200, "", CapturingServer::Mode::kSilent},
    };
    const std::string cache = R"({"adi": 7})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each row, so a row that fails cannot spoil the next one.
        writeCache(cache);
        config_ = CapturingServer::Reply();
        config_.status = c.status;
        config_.body = c.body;
        config_.mode = c.mode;
        // The server and its log live through all rows, so each row counts from where the last one
        // ended.
        const size_t before = configRequests();
        config()->load();
        ASSERT_TRUE(stepUntil([&] { return configRequests() > before; }));
        // The answer (or the time-out) arrives within the client's limits.
        stepFor(c.mode == CapturingServer::Mode::kSilent ? 2.5 : 0.5);
        EXPECT_EQ(readWritable("configs"), cache);
        EXPECT_EQ(config()->getInt("adi", 3), 7);
        // Checked after the wait, so a second request within that time would be counted.
        EXPECT_EQ(configRequests(), before + 1) << "no retry";
    }
}

TEST_F(ConfigLoadTest, AFirstStartOfflineReadsTheDefaults) {
    // Replaces the address that SetUp() set, and does so before launch() starts the download.
    ServerUrls::useServer(kNoServer);
    ASSERT_FALSE(writableExists("configs"));
    config()->loadCache();
    launch();
    stepFor(0.5);
    EXPECT_EQ(config()->getInt(ConfigManager::kKeyLaunchAd, ConfigManager::kDefaultLaunchAd), 0);
    EXPECT_EQ(config()->getInt(ConfigManager::kKeyInterstitialInterval,
                               ConfigManager::kDefaultInterstitialInterval),
              3);
    // A failed download must not leave a file behind, not even an empty one, or the next start
    // would find a cache.
    EXPECT_FALSE(writableExists("configs"));
}

TEST_F(ConfigLoadTest, AChannelThatWouldBreakTheQueryIsEscaped) {
    // The space, & and # have to arrive as %20, %26 and %23. Unescaped, the & would begin a new
    // parameter and the # a fragment, which would take the version out of the query.
    host_.channel = "a b&c#d";
    config_.body = "{}";
    config()->load();
    ASSERT_TRUE(stepUntil([&] { return configRequests() == 1; }));
    EXPECT_EQ(server_->requestsTo("/v2/configs")[0].target,
              "/v2/configs?pkg=com.zuvozad.lumo&ch=a%20b%26c%23d&v=2.1.0");
}
