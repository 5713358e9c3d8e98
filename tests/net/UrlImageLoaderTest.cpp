// The picture downloader and UrlSprite over real HTTP: one transfer serves every caller of a
// URL in request order, a cached URL is answered before loadUrl returns, a failure reaches
// every waiting callback and a later request tries again, a sprite removed early lives until
// the answer and then goes, and a file that is not a picture gives an empty sprite.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/Digest.h"
#include "net/ServerUrls.h"
#include "net/UrlImageLoader.h"
#include "net/UrlSprite.h"
#include "platform/base/Create.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/Scene.h"
#include "tests/net/CapturingServer.h"
#include "tests/net/NetTestEnv.h"

namespace {

// A UrlSprite that says when it is destroyed.
class WatchedUrlSprite : public UrlSprite {
public:
    // Static, because the test reads it after the sprite is gone. Nothing sets it back by itself,
    // so a test clears it before it creates a sprite.
    static bool destroyed;
    // Builds the derived type, which the base's own create would not do. The constructor is
    // protected, so createWith reaches it through the CreateAccess friend below, and init starts
    // the load just as for a plain UrlSprite.
    static WatchedUrlSprite* create(const pf::Size& box, const std::string& url) {
        return pf::createWith<WatchedUrlSprite>([&](WatchedUrlSprite* s) { return s->init(box, url); });
    }
    ~WatchedUrlSprite() override { destroyed = true; }

protected:
    WatchedUrlSprite() = default;
    friend pf::CreateAccess;
};
bool WatchedUrlSprite::destroyed = false;

// Serves a fixed set of paths from a local server. The tests never sleep for an answer: they step
// frames until a callback or a sprite reports one.
class UrlImageLoaderTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        harness_->runScene(pf::Scene::create());
        // Filled before the server starts, because the handler reads it whenever a request comes
        // in. The 200 x 100 size is what the scale checks further down are worked out from.
        picture_ = pngBytes(200, 100);
        server_ = std::make_unique<CapturingServer>([this](const CapturingServer::Request& r) {
            CapturingServer::Reply reply;
            reply.contentType = "image/png";
            if (r.target == "/pic/a.png" || r.target == "/pic/b.png")
                reply.body = picture_;
            else if (r.target == "/pic/text.png")
                reply.body = "not a picture at all";
            else if (r.target == "/pic/cut.png")
                reply.body = picture_.substr(0, picture_.size() / 2);
            else if (r.target == "/pic/huge-header.png")
                reply.body = hugeHeader();
            else
                reply.status = 404;
            return reply;
        });
        ASSERT_TRUE(server_->isListening());
        ServerUrls::useServer(server_->url());
    }
    void TearDown() override {
        // The handler captures this and reads picture_, so the server goes first, while the
        // fixture and its base are still intact.
        server_.reset();
        NetTest::TearDown();
    }

    // The server's address already ends in a slash, so path is given without one: "pic/a.png" here
    // arrives at the handler as "/pic/a.png". requestsFor puts the slash back for the same reason.
    std::string url(const std::string& path) const { return server_->url() + path; }
    size_t requestsFor(const std::string& path) const { return server_->requestsTo("/" + path).size(); }
    UrlImageLoader* loader() { return UrlImageLoader::getInstance(); }
    // A PNG whose header claims 30000 x 30000 pixels, over the decoder's budget.
    std::string hugeHeader() const {
        // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, both big-endian.
        // 0x7530 is 117 * 256 + 48 = 30000, and the chained assignment writes each byte into both
        // fields.
        std::string bytes = picture_;
        const unsigned char side[4] = {0x00, 0x00, 0x75, 0x30};
        for (int i = 0; i < 4; ++i) bytes[16 + i] = bytes[20 + i] = static_cast<char>(side[i]);
        return bytes;
    }

    std::string picture_;
    std::unique_ptr<CapturingServer> server_;
};

}  // namespace

// No frame runs between the two calls, so the second one finds the first transfer still under way
// and has to join it.
TEST_F(UrlImageLoaderTest, TwoRequestsForOneUrlShareOneTransferInRequestOrder) {
    const std::string u = url("pic/a.png");
    std::vector<std::string> order;
    std::vector<std::string> paths;
    loader()->loadUrl(u, [&](bool ok, const std::string& path) {
        order.push_back(ok ? "first" : "first failed");
        paths.push_back(path);
    });
    loader()->loadUrl(u, [&](bool ok, const std::string& path) {
        order.push_back(ok ? "second" : "second failed");
        paths.push_back(path);
    });
    // Two callers but one task: the count is of transfers, not of waiting callbacks.
    EXPECT_EQ(loader()->getRunningTaskCount(), 1u);
    ASSERT_TRUE(stepUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The cache name is the MD5 of the whole URL, without an extension. The URL contains the
    // server's port, so the name is computed here and cannot be a constant.
    const std::string expected = harness_->writablePath() + "imgCache/" + Digest::md5Hex(u);
    EXPECT_EQ(paths, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(Digest::md5Hex(u).size(), 32u);
    EXPECT_EQ(readWritable("imgCache/" + Digest::md5Hex(u)), picture_);
    // A finished download leaves just the final file; a leftover .tmp would mean the last step of
    // storing it was missed.
    EXPECT_FALSE(writableExists("imgCache/" + Digest::md5Hex(u) + ".tmp"));
    EXPECT_EQ(requestsFor("pic/a.png"), 1u) << "one transfer";
    EXPECT_EQ(loader()->getRunningTaskCount(), 0u);
}

TEST_F(UrlImageLoaderTest, ACachedUrlIsAnsweredBeforeLoadUrlReturnsWithoutTheNetwork) {
    const std::string u = url("pic/a.png");
    bool first = false;
    loader()->loadUrl(u, [&](bool ok, const std::string&) { first = ok; });
    // The second request below counts as cached only once this answer has come.
    ASSERT_TRUE(stepUntil([&] { return first; }));

    bool answered = false;
    std::string path;
    loader()->loadUrl(u, [&](bool ok, const std::string& p) {
        answered = ok;
        path = p;
    });
    // No frame has been stepped since the call, so the callback can only have run inside loadUrl.
    EXPECT_TRUE(answered) << "synchronous";
    EXPECT_EQ(path, loader()->getCachePath(u));
    // Gives a needless second transfer time to reach the server before the requests are counted.
    stepFor(0.2);
    EXPECT_EQ(requestsFor("pic/a.png"), 1u);

    // A local file ("/...") is answered at once with whether it exists.
    bool exists = false, missing = true;
    // path is the absolute path of the cached file, so it starts with "/" and takes the local
    // branch. Both flags start at the opposite of the expected answer, so a callback that never
    // ran would fail the checks too.
    loader()->loadUrl(path, [&](bool ok, const std::string&) { exists = ok; });
    loader()->loadUrl("/no/such/file.png", [&](bool ok, const std::string&) { missing = ok; });
    EXPECT_TRUE(exists);
    EXPECT_FALSE(missing);
}

TEST_F(UrlImageLoaderTest, AFailedDownloadReachesEveryCallbackAndALaterRequestTriesAgain) {
    const std::string u = url("pic/missing.png");
    std::vector<std::string> answers;
    for (int i = 0; i < 3; ++i)
        loader()->loadUrl(u, [&answers, i](bool ok, const std::string& path) {
            // A failure passes an empty path, which is why the expected strings end in a space.
            // The index shows that callbacks are answered in request order on failure as well.
            answers.push_back(std::to_string(i) + (ok ? " ok " : " failed ") + path);
        });
    ASSERT_TRUE(stepUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"0 failed ", "1 failed ", "2 failed "}));
    EXPECT_FALSE(pf::FileUtils::getInstance()->isFileExist(loader()->getCachePath(u)));
    EXPECT_EQ(requestsFor("pic/missing.png"), 1u);

    // Starts as true so that the false below must come from the callback. A failure cannot signal
    // its own arrival through ok, hence the separate done flag.
    bool again = true;
    bool done = false;
    loader()->loadUrl(u, [&](bool ok, const std::string&) {
        again = ok;
        done = true;
    });
    ASSERT_TRUE(stepUntil([&] { return done; }));
    EXPECT_FALSE(again);
    // The total over both rounds: one for the three shared callers and one for this retry. A
    // failure is not remembered.
    EXPECT_EQ(requestsFor("pic/missing.png"), 2u) << "a new transfer";
}

// Refused addresses are answered inside loadUrl, as no frame is stepped here. "pic/a.png" would
// exist on the server, but without a scheme and host it is not a web address.
TEST_F(UrlImageLoaderTest, OnlyWebAddressesAreDownloaded) {
    for (const char* address :
         {"", "file:///etc/passwd", "ftp://127.0.0.1/a.png", "pic/a.png", "javascript:1"}) {
        SCOPED_TRACE(address);
        bool called = false, ok = true;
        loader()->loadUrl(address, [&](bool o, const std::string& path) {
            called = true;
            // Folds two rules into one flag: the answer must be a failure and its path must be
            // empty. Either one broken leaves ok true.
            ok = o || !path.empty();
        });
        EXPECT_TRUE(called);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(loader()->getRunningTaskCount(), 0u);
    EXPECT_EQ(server_->requestCount(), 0u);
}

TEST_F(UrlImageLoaderTest, AUrlSpriteFitsThePictureInItsBoxKeepingItsAspect) {
    UrlSprite* sprite = UrlSprite::create(pf::Size(100, 100), url("pic/a.png"));
    ASSERT_NE(sprite, nullptr);
    harness_->runningScene()->addChild(sprite);
    EXPECT_FALSE(sprite->hasPicture());
    // Until the answer comes the sprite takes up its whole box, so a layout can use its size
    // straight away.
    EXPECT_EQ(sprite->getContentSize().width, 100);
    ASSERT_TRUE(stepUntil([&] { return sprite->isAnswered(); }));
    ASSERT_TRUE(sprite->hasPicture());
    // The texture rectangle stays in picture pixels and the fitting is done by scale alone: the
    // smaller of 100/200 and 100/100 is 0.5, used on both axes.
    EXPECT_EQ(sprite->getTextureRect().size.width, 200);
    EXPECT_EQ(sprite->getTextureRect().size.height, 100);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.5f);

    // Cached now: a second sprite shows the picture at once.
    UrlSprite* again = UrlSprite::create(pf::Size(50, 400), url("pic/a.png"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->hasPicture());
    // The smaller of 50/200 = 0.25 and 400/100 = 4: the narrow side decides.
    EXPECT_FLOAT_EQ(again->getScaleX(), 0.25f);
}

TEST_F(UrlImageLoaderTest, AUrlSpriteRemovedBeforeItsPictureLivesUntilTheAnswerThenGoes) {
    WatchedUrlSprite::destroyed = false;
    WatchedUrlSprite* sprite = WatchedUrlSprite::create(pf::Size(100, 100), url("pic/b.png"));
    ASSERT_NE(sprite, nullptr);
    harness_->runningScene()->addChild(sprite);
    harness_->step();
    // From here on the test no longer owns or touches sprite, which may be destroyed in any later
    // frame; the static flag is the way to follow it.
    sprite->removeFromParent();
    harness_->step(3);  // the autorelease pool has drained
    EXPECT_FALSE(WatchedUrlSprite::destroyed) << "kept alive by its own hold";
    ASSERT_TRUE(stepUntil([] { return WatchedUrlSprite::destroyed; }));
    EXPECT_EQ(requestsFor("pic/b.png"), 1u);
    // Removing the sprite does not cancel the transfer; the picture still ends up in the cache for
    // the next user.
    EXPECT_TRUE(writableExists("imgCache/" + Digest::md5Hex(url("pic/b.png"))));
}

TEST_F(UrlImageLoaderTest, AFileThatIsNotAPictureGivesAnEmptySprite) {
    // Four different failures: a complete file that is no PNG, the first half of a PNG sent as a
    // complete answer, a header with an enormous size, and a 404 that leaves no file at all.
    for (const char* path : {"pic/text.png", "pic/cut.png", "pic/huge-header.png", "pic/missing.png"}) {
        SCOPED_TRACE(path);
        UrlSprite* sprite = UrlSprite::create(pf::Size(80, 60), url(path));
        ASSERT_NE(sprite, nullptr);
        harness_->runningScene()->addChild(sprite);
        // Waits for isAnswered, since hasPicture stays false in all four cases and would never end
        // the wait.
        ASSERT_TRUE(stepUntil([&] { return sprite->isAnswered(); }));
        EXPECT_FALSE(sprite->hasPicture());
        // With no picture the sprite keeps the box as its size at scale 1, so the layout around it
        // does not shift.
        EXPECT_EQ(sprite->getContentSize().width, 80);
        EXPECT_EQ(sprite->getContentSize().height, 60);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
        harness_->step();  // it draws as an empty sprite
        sprite->removeFromParent();
    }
}
