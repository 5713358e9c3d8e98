// The API client over real HTTP: what a capturing server on 127.0.0.1 receives (headers in
// order, the session header only with a token, the same headers for an absolute URL, JSON
// bodies), what the callback gets for each status, the session ending on a 403, the default
// callback's log lines, and the faults of a broken server, each answered once and in bounded
// time without a retry.

#include <gtest/gtest.h>

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SecureSettings.h"
#include "net/NetworkUtils.h"
#include "net/ServerUrls.h"
#include "platform/net/HttpClient.h"
#include "tests/harness/GameStores.h"
#include "tests/net/CapturingServer.h"
#include "tests/net/NetTestEnv.h"

namespace {

// Records what a request's callback receives. It counts the calls instead of keeping a flag, so a
// second answer to the same request is noticed.
struct Answer {
    int calls = 0;
    bool ok = false;
    std::string body;
    // The callback holds a pointer to this object, so the Answer must stay alive and in place
    // until the request has been answered.
    NetworkUtils::Callback callback() {
        return [this](bool o, const std::string& b) {
            ++calls;
            ok = o;
            body = b;
        };
    }
};

// One scripted reply serves every path. The handler reads reply_ when a request arrives, so a test
// sets it before sending and may change it for the next request.
class NetworkUtilsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        server_ =
            std::make_unique<CapturingServer>([this](const CapturingServer::Request&) { return reply_; });
        ASSERT_TRUE(server_->isListening());
        ServerUrls::useServer(server_->url());
        // These two host values are what the x-channel and x-version headers are expected to
        // carry.
        host_.channel = "Test";
        host_.version = "2.1.0";
    }
    void TearDown() override {
        // The handler captures this fixture, so the server stops before anything it reads is gone.
        server_.reset();
        NetTest::TearDown();
    }

    // Waits for one answer; fails the test when none comes in time.
    void waitFor(const Answer& answer, double seconds = 10) {
        // Returns as soon as the first answer is in. A test that must rule out a second one steps
        // on afterwards and checks the count again.
        ASSERT_TRUE(stepUntil([&] { return answer.calls > 0; }, seconds)) << "no answer in time";
    }
    // The names of the game's own headers in the order the server saw them.
    static std::vector<std::string> gameHeaders(const CapturingServer::Request& request) {
        // Leaves out what the transport adds by itself, such as Host, and compares in lower case
        // because header names ignore case.
        static const std::vector<std::string> ours = {"x-kov-session-token", "accept-encoding", "x-channel",
                                                      "x-version", "x-platform"};
        std::vector<std::string> names;
        for (std::string name : request.headerNames()) {
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A header sent twice is listed twice, so comparing with an expected list also catches
            // duplicates.
            for (const std::string& o : ours)
                if (name == o) names.push_back(name);
        }
        return names;
    }

    CapturingServer::Reply reply_;
    std::unique_ptr<CapturingServer> server_;
};

const std::vector<std::string> kAllHeaders = {"x-kov-session-token", "accept-encoding", "x-channel",
                                              "x-version", "x-platform"};
const std::vector<std::string> kHeadersWithoutSession = {"accept-encoding", "x-channel", "x-version",
                                                         "x-platform"};

}  // namespace

TEST_F(NetworkUtilsTest, AGetCarriesTheSessionTokenAndTheCommonHeadersInOrder) {
    // Stored through the client's own function, the way the game does it; the request then picks
    // the token up by itself.
    NetworkUtils::saveSessionToken("sess-0123456789");
    reply_.body = R"({"x":1})";
    Answer answer;
    // A relative path is joined to the API base without a slash in between: the base ends in "/"
    // and the path starts without one, which gives "/v2/ping".
    NetworkUtils::get("v2/ping?a=1", answer.callback());
    waitFor(answer);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.body, R"({"x":1})");

    ASSERT_EQ(server_->requestCount(), 1u);
    const CapturingServer::Request request = server_->requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/v2/ping?a=1") << "the path follows the API base directly";
    EXPECT_EQ(gameHeaders(request), kAllHeaders);
    EXPECT_EQ(request.header("X-KOV-SESSION-TOKEN"), "sess-0123456789");
    EXPECT_EQ(request.header("Accept-Encoding"), "gzip");
    EXPECT_EQ(request.header("x-channel"), "Test");
    EXPECT_EQ(request.header("x-version"), "2.1.0");
    EXPECT_EQ(request.header("x-platform"), "android");
}

TEST_F(NetworkUtilsTest, WithoutAUsableTokenNoSessionHeaderIsSentAtAll) {
    struct Case {
        const char* what;
        const char* stored;
    };
    // A token that would break the header line is never sent (nor one split over two lines).
    const Case cases[] = {
        {"none", nullptr}, {"empty", ""}, {"a line break", "abc\r\nX-Evil: 1"}, {"a space", "abc def"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight into the store because saveSessionToken() would refuse the broken ones.
        // The null row writes nothing and relies on the store being fresh, so it has to stay
        // first.
        if (c.stored) SecureSettings::setString("token", c.stored);
        const size_t before = server_->requestCount();
        Answer answer;
        NetworkUtils::get("v2/ping", answer.callback());
        waitFor(answer);
        // One more request than before shows that an unusable token drops only the header and not
        // the request.
        ASSERT_EQ(server_->requestCount(), before + 1);
        const CapturingServer::Request request = server_->requests().back();
        EXPECT_EQ(gameHeaders(request), kHeadersWithoutSession);
        EXPECT_FALSE(request.hasHeader("X-Evil"));
    }
}

TEST_F(NetworkUtilsTest, AnAbsoluteUrlIsUsedAsItIsWithTheSameHeaders) {
    NetworkUtils::saveSessionToken("sess-abs");
    // Every relative path would now fail to connect, so a success proves that the absolute URL was
    // not joined to the base.
    ServerUrls::setApiBase(kNoServer);  // the API base plays no part
    Answer answer;
    NetworkUtils::get(server_->url() + "api/finishTime?t=3", answer.callback());
    waitFor(answer);
    EXPECT_TRUE(answer.ok);
    ASSERT_EQ(server_->requestCount(), 1u);
    const CapturingServer::Request request = server_->requests()[0];
    EXPECT_EQ(request.target, "/api/finishTime?t=3");
    // The session header goes along too: it depends on the stored token, not on the address.
    EXPECT_EQ(gameHeaders(request), kAllHeaders);
    EXPECT_EQ(request.header("X-KOV-SESSION-TOKEN"), "sess-abs");
}

TEST_F(NetworkUtilsTest, OnlyStatus200IsASuccessAndEveryStatusKeepsItsBody) {
    struct Case {
        int status;
        const char* body;
        bool ok;
        bool sessionEnds;
    };
    // A 401 is an ordinary failure here; 403 alone ends the session. The body reaches the callback
    // in failures as well, so the caller can read the server's reason.
    const Case cases[] = {
        {200, R"({"a":1})", true, false},
        {500, "oops", false, false},
        {404, "", false, false},
        {401, "no", false, false},
        {403, R"({"err":"session"})", false, true},
    };
    int rejected = 0;
    // Takes the place of the default reaction to a rejected session, so that the loop can count
    // how often it is called.
    NetworkUtils::setSessionRejectedHandler([&rejected] { ++rejected; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        reply_.status = c.status;
        reply_.body = c.body;
        // The counter runs over all rows, so each row compares the difference: 1 for the 403 and 0
        // for the others.
        const int before = rejected;
        Answer answer;
        NetworkUtils::get("user/states/2", answer.callback());
        waitFor(answer);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.ok, c.ok);
        EXPECT_EQ(answer.body, c.body);
        EXPECT_EQ(rejected - before, c.sessionEnds ? 1 : 0) << "the session ends on 403 only";
    }
}

TEST_F(NetworkUtilsTest, A403ClearsTheStoredTokenBeforeTheCallbackRunsByDefault) {
    NetworkUtils::saveSessionToken("sess-403");
    reply_.status = 403;
    reply_.body = "rejected";
    // Starts as a text that is neither empty nor the token. An empty value afterwards therefore
    // proves that the callback ran and found the store already cleared.
    std::string tokenInCallback = "unset";
    Answer answer;
    NetworkUtils::postJson("lumo/states", Json::Value(Json::objectValue),
                           [&](bool ok, const std::string& body) {
                               tokenInCallback = SecureSettings::getString("token");
                               // Builds the recording callback and calls it at once, so waitFor()
                               // works although the request was given another callback.
                               answer.callback()(ok, body);
                           });
    waitFor(answer);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.body, "rejected");
    EXPECT_EQ(tokenInCallback, "") << "logged out first";
    EXPECT_EQ(NetworkUtils::getSessionToken(), "");

    // The next request goes without a session.
    reply_.status = 200;
    Answer next;
    NetworkUtils::get("v2/ping", next.callback());
    waitFor(next);
    EXPECT_EQ(gameHeaders(server_->requests().back()), kHeadersWithoutSession);
}

TEST_F(NetworkUtilsTest, AJsonBodyIsCompactWithANewlineAndItsContentHeaders) {
    Json::Value value(Json::objectValue);
    value["name"] = "a b\xe6\xb5\x8b";
    value["n"] = 3;
    value["list"].append(true);
    Answer answer;
    NetworkUtils::postJson("user/loginByQQ", value, answer.callback());
    waitFor(answer);
    ASSERT_EQ(server_->requestCount(), 1u);
    const CapturingServer::Request request = server_->requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/user/loginByQQ");
    // The keys come out sorted, not in the order they were set: "list", "n", "name". With the
    // newline the body is 41 bytes, and the announced length has to include that last byte.
    EXPECT_EQ(request.body, "{\"list\":[true],\"n\":3,\"name\":\"a b\\u6d4b\"}\n");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    // The content headers come after the common ones.
    const std::vector<std::string> names = request.headerNames();
    std::vector<std::string> expected = kHeadersWithoutSession;
    // Appended at the end, because the order is checked too: a content header sent before a common
    // one would fail the comparison.
    expected.insert(expected.end(), {"content-type", "content-length"});
    std::vector<std::string> seen;
    // The same filter as in gameHeaders(), but with the two content headers among the wanted
    // names.
    for (std::string n : names) {
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const std::string& e : expected)
            if (n == e) seen.push_back(n);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(NetworkUtilsTest, AnEmptyJsonValueIsPostedWithNoBodyAndNoContentHeaders) {
    // An empty object, an empty list and null are treated alike. An object with one member would
    // already be sent as a body.
    const Json::Value values[] = {Json::Value(Json::objectValue), Json::Value(Json::arrayValue),
                                  Json::Value()};
    for (const Json::Value& value : values) {
        SCOPED_TRACE(value.type());
        // The server keeps the requests of the earlier values, so each pass looks for one more and
        // examines the newest.
        const size_t before = server_->requestCount();
        Answer answer;
        NetworkUtils::postJson("lumo/states", value, answer.callback());
        waitFor(answer);
        ASSERT_EQ(server_->requestCount(), before + 1);
        const CapturingServer::Request request = server_->requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, "");
        EXPECT_FALSE(request.hasHeader("Content-Type"));
        // No length is announced by the game; a transport's own "0" says the same.
        const std::string length = request.header("Content-Length");
        EXPECT_TRUE(length.empty() || length == "0") << length;
        EXPECT_EQ(gameHeaders(request), kHeadersWithoutSession);
    }
}

TEST_F(NetworkUtilsTest, TheDefaultCallbackLogsTheAnswerWithoutAnyToken) {
    NetworkUtils::saveSessionToken("sess-SECRET-1");
    // The answer has a token under its usual name, one nested a level deeper under another name,
    // and the session token itself repeated under a harmless name. Hiding values by one key alone
    // would miss the others. All of them contain the same word, so a single search finds a leak.
    reply_.body =
        R"({"ok":1,"token":"new-SECRET-2","user":{"sessionToken":"SECRET-3"},"echo":"sess-SECRET-1"})";
    // Emptied before the request so that the lines waited for below can only come from these two
    // requests.
    harness_->clearLog();
    NetworkUtils::postJson("lumo/states", Json::Value(Json::objectValue));
    ASSERT_TRUE(stepUntil([&] { return harness_->logContains("Recv OK : "); }));
    EXPECT_TRUE(harness_->logContains("\"ok\":1"));

    // The body stays as it was, so the log line of a failed answer is tested with the same tokens
    // in it.
    reply_.status = 500;
    NetworkUtils::postJson("lumo/states", Json::Value(Json::objectValue));
    ASSERT_TRUE(stepUntil([&] { return harness_->logContains("network error!"); }));

    for (const std::string& line : harness_->logLines())
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_F(NetworkUtilsTest, ATokenThatCannotGoInAHeaderIsNotStored) {
    NetworkUtils::saveSessionToken("good-token");
    // A refused token leaves the stored one in place; it neither replaces nor clears it.
    NetworkUtils::saveSessionToken("bad\ntoken");
    EXPECT_EQ(NetworkUtils::getSessionToken(), "good-token");
    // 513 characters are too many even though each of them could stand in a header.
    NetworkUtils::saveSessionToken(std::string(513, 'a'));
    EXPECT_EQ(NetworkUtils::getSessionToken(), "good-token");
    // The empty text is accepted and means no session, unlike the two refused values above.
    NetworkUtils::saveSessionToken("");
    EXPECT_EQ(NetworkUtils::getSessionToken(), "");
}

// A broken or hostile server: each request is answered once with (false, ""), within the
// client's time-outs, and is not sent again.
TEST_F(NetworkUtilsTest, ABrokenServerGivesOneQuietFailureInBoundedTime) {
    // Short limits keep each row well inside the 15 seconds that waitFor() allows below.
    pf::HttpClient::getInstance()->setTimeoutForConnect(2);
    pf::HttpClient::getInstance()->setTimeoutForRead(2);
    struct Case {
        const char* what;
        CapturingServer::Mode mode;
        size_t hugeBytes;
    };
    // The rows differ in how the exchange fails: no answer, a body shorter than announced, bytes
    // that are not HTTP, 16 x 1048576 = 16777216 bytes of body, and a reply that keeps sending
    // without getting anywhere. The last one needs more than a limit on the silence between two
    // reads.
    const Case cases[] = {
        {"silence", CapturingServer::Mode::kSilent, 0},
        {"a cut body", CapturingServer::Mode::kTruncated, 0},
        {"garbage", CapturingServer::Mode::kGarbage, 0},
        {"a body past the cap", CapturingServer::Mode::kNormal, 16u << 20},
        {"a trickle", CapturingServer::Mode::kSlowLoris, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a fresh reply, so a mode or size from the previous row cannot carry over.
        reply_ = CapturingServer::Reply();
        reply_.mode = c.mode;
        reply_.hugeBytes = c.hugeBytes;
        reply_.body = R"({"partial":true})";
        const size_t before = server_->requestCount();
        Answer answer;
        NetworkUtils::get("v2/configs", answer.callback());
        waitFor(answer, 15);
        EXPECT_FALSE(answer.ok);
        // The part that did arrive is not handed on: a cut body looks like usable JSON here, yet
        // the callback gets an empty text.
        EXPECT_EQ(answer.body, "");
        // A repeated request would be sent after the first failure, so the counts are checked only
        // after a further pause.
        stepFor(0.3);
        EXPECT_EQ(answer.calls, 1) << "one answer";
        EXPECT_EQ(server_->requestCount(), before + 1) << "no retry";
    }
}

TEST_F(NetworkUtilsTest, NoServerRunningGivesOneQuietFailure) {
    // The address is copied while the server exists. Its port was open a moment ago, so connecting
    // to it afterwards meets a closed one.
    const std::string closed = server_->url();
    server_.reset();  // nothing listens there any more
    ServerUrls::useServer(closed);
    Answer get, post;
    NetworkUtils::get("v2/configs", get.callback());
    NetworkUtils::postJson("lumo/states", Json::Value(Json::objectValue), post.callback());
    // Both requests are under way together, and each must get its own answer.
    ASSERT_TRUE(stepUntil([&] { return get.calls && post.calls; }));
    // Leaves time for a second callback, which would raise a count above one.
    stepFor(0.2);
    EXPECT_EQ(get.calls, 1);
    EXPECT_EQ(post.calls, 1);
    EXPECT_FALSE(get.ok);
    EXPECT_EQ(get.body, "");
    EXPECT_FALSE(post.ok);
}
