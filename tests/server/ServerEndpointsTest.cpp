// The program over real HTTP: every endpoint's answer, the refusals (400, 401, 403, 404, 413),
// the configuration file edited while the server runs, and data kept across a restart.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "server/HmacQQTokenVerifier.h"
#include "tests/server/ServerTestClient.h"

namespace {

// Starts a server process for each test, talks to it through ServerTestClient and, at the end,
// requires it to stop without an error. Device tokens come from registration and travel as a
// Bearer header; session tokens come from a QQ login and travel in X-KOV-SESSION-TOKEN, so a test
// has to obtain one before it can reach what lies behind it. Two tests go below the HTTP client
// and use raw sockets, to hold a connection in a state that a well-behaved client would not leave
// it in.
class ServerEndpointsTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against a server that did not
    // start; TearDown is still called.
    void SetUp() override { ASSERT_TRUE(server_.start()) << server_.error(); }
    void TearDown() override {
        // A server that died on the way (a crash, a sanitizer's report) fails the test too.
        EXPECT_TRUE(server_.stop()) << server_.error();
        if (HasFailure()) std::printf("server log:\n%s\n", server_.log().c_str());
    }

    // The token expires 600 seconds from now. A token is accepted once, so each login within a
    // test needs a nonce of its own.
    std::string qqToken(const std::string& openId, const std::string& nonce) {
        return lumo::server::HmacQQTokenVerifier::sign(ServerProcess::kQqKey, openId,
                                                       std::time(nullptr) + 600, nonce);
    }
    // Logs in by QQ; the session token, "" on failure.
    std::string login(ServerTestClient& client, const std::string& openId, const std::string& nonce) {
        Json::Value body(Json::objectValue);
        body["gameid"] = 2;
        body["openid"] = openId;
        body["token"] = qqToken(openId, nonce);
        body["name"] = "Player";
        body["avatar"] = "";
        Answer a = client.post("/user/loginByQQ", body);
        return a.status == 200 ? a.json["user"]["sessionToken"].asString() : "";
    }

    // GoogleTest builds a new fixture object for each test, so edits to the configuration and
    // stored devices do not carry over to the next one.
    ServerProcess server_;
};

TEST_F(ServerEndpointsTest, ConfigurationIsTheShippedObjectWithTheChannelsOverrides) {
    ServerTestClient client(server_);
    Answer plain = client.get("/v2/configs?pkg=com.zuvozad.lumo&ch=VIVO&v=1.0");
    ASSERT_EQ(plain.status, 200) << plain.text;
    EXPECT_EQ(plain.json["adi"].asInt(), 2);
    EXPECT_EQ(plain.json["launchAD"].asInt(), 1);
    Answer google = client.get("/v2/configs?pkg=com.zuvozad.lumo&ch=Google&v=1.0");
    // Google changes adi from 2 to 4 but still gets launchAD 1: an override replaces single
    // members and leaves the others of the common object in place.
    EXPECT_EQ(google.json["adi"].asInt(), 4);
    EXPECT_EQ(google.json["launchAD"].asInt(), 1);
}

TEST_F(ServerEndpointsTest, AnEditedConfigurationIsAnsweredAndABrokenEditKeepsTheLastGoodOne) {
    ServerTestClient client(server_);
    ASSERT_EQ(client.get("/v2/configs?ch=x").json["adi"].asInt(), 2);
    {
        // The inner scope closes the stream, so the whole text is written out before the next
        // request makes the server look at the file.
        std::ofstream out(server_.configsPath(), std::ios::trunc);
        out << R"({"configs": {"adi": 7, "extra": "on"}})";
    }
    Answer edited = client.get("/v2/configs?ch=x");
    EXPECT_EQ(edited.json["adi"].asInt(), 7);
    EXPECT_EQ(edited.json["extra"].asString(), "on");
    // An edit replaces the earlier object and is not merged into it: launchAD was in the shipped
    // file and is not in this one.
    EXPECT_FALSE(edited.json.isMember("launchAD"));
    {
        std::ofstream out(server_.configsPath(), std::ios::trunc);
        // The text stops where the value of adi should come, so it cannot be parsed, and the 7
        // from the previous edit must still be answered.
        out << R"({"configs": {"adi": )";
    }
    Answer broken = client.get("/v2/configs?ch=x");
    EXPECT_EQ(broken.status, 200);
    EXPECT_EQ(broken.json["adi"].asInt(), 7);
}

TEST_F(ServerEndpointsTest, ARegisteredDeviceLogsInGetsAnAdWhosePictureTheServerServesAndReportsIt) {
    ServerTestClient client(server_);
    std::string token = client.registerDevice("device-1");
    ASSERT_EQ(token.size(), 64u);
    httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
    Answer login = client.get("/kov/login", bearer);
    ASSERT_EQ(login.status, 200) << login.text;
    // A reference into login.json, so login must stay alive and unchanged while ad is in use.
    const Json::Value& ad = login.json["ad"];
    ASSERT_TRUE(ad.isObject()) << login.text;
    EXPECT_EQ(ad["id"].asInt(), 1);
    EXPECT_EQ(ad["img"].asString(), server_.baseUrl() + "ads/kov_ad.png");
    // rfind with position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(ad["url"].asString().rfind("https://", 0), 0u);
    Answer picture = client.get("/ads/kov_ad.png");
    EXPECT_EQ(picture.status, 200);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the three characters
    // from index 1.
    EXPECT_EQ(picture.text.substr(1, 3), "PNG");

    Json::Value show(Json::objectValue);
    show["id"] = 1;
    show["evt"] = "show";
    EXPECT_EQ(client.post("/kov/stats", show, bearer).status, 200);
    show["evt"] = "click";
    EXPECT_EQ(client.post("/kov/stats", show, bearer).status, 200);
}

TEST_F(ServerEndpointsTest, WallpapersAndTheDefaultAvatarAreServed) {
    ServerTestClient client(server_);
    // The first two paths carry a query string, which must not keep the server from finding the
    // picture.
    for (const char* path : {"/wp/phone/summer.jpg?imageView2/2/h/1334",
                             "/wp/pad/lotus.jpg?imageView2/2/h/2048", "/avatars/default.png"}) {
        Answer a = client.get(path);
        EXPECT_EQ(a.status, 200) << path;
        EXPECT_GT(a.text.size(), 1000u) << path;
    }
    EXPECT_EQ(client.get("/wp/phone/palace.jpg").status, 404);
    // A path with .. in it gets 404 like a picture that is not there, and not a file from the
    // folder above.
    EXPECT_EQ(client.get("/wp/../server.db").status, 404);
}

// Each refusal: the request and the status it gets.
struct Refusal {
    // Names the row in the failure message; it plays no part in the request.
    const char* what;
    const char* method;
    const char* path;
    // A std::string and not a literal, because some bodies are built at run time, such as 65 *
    // 1024 spaces. For GET rows it is not sent.
    std::string body;
    httplib::Headers headers;
    int status;
};

TEST_F(ServerEndpointsTest, EveryMalformedOrUnauthorisedRequestIsRefusedWithItsStatus) {
    ServerTestClient client(server_);
    // A real session is needed for the rows about wrong bodies: without it they would be refused
    // with 403 before the 400 they are meant to show.
    std::string session = login(client, "refusals", "nonce-refusals-01");
    ASSERT_FALSE(session.empty());
    httplib::Headers withSession = {{"X-KOV-SESSION-TOKEN", session}};
    // As long as a real session token, so its length does not give it away; it simply was not
    // issued.
    httplib::Headers staleSession = {{"X-KOV-SESSION-TOKEN", std::string(64, 'a')}};
    // Correct in shape and time and signed with a different key, so the signature alone earns the
    // 403.
    Json::Value unsigned_ = ServerTestClient::registration("d", std::time(nullptr), "another-key-0001");
    // Signed with the right key for a time 3600 seconds ago, so here only the age is wrong.
    Json::Value stale = ServerTestClient::registration("d", std::time(nullptr) - 3600);
    Json::Value wrongType = ServerTestClient::registration("d", std::time(nullptr));
    // Changed after signing, so the signature no longer fits either. The expected 400 shows that
    // member types are judged before the signature.
    wrongType["t"] = "now";
    // A missing or unknown device token gives 401, while a missing or unknown session gives 403. A
    // stale session is refused even on /v2/configs, which answers requests that carry no session
    // at all.
    const Refusal refusals[] = {
        {"unknown path", "GET", "/v3/configs", "", {}, 404},
        {"unknown path under kov", "POST", "/kov/unregister", "{}", {}, 404},
        {"register: not JSON", "POST", "/kov/register", "{\"ch\":", {}, 400},
        {"register: an array", "POST", "/kov/register", "[1,2]", {}, 400},
        {"register: wrong member type",
         "POST",
         "/kov/register",
         lumo::server::JsonBody::write(wrongType),
         {},
         400},
        {"register: another key", "POST", "/kov/register", lumo::server::JsonBody::write(unsigned_), {}, 403},
        {"register: an hour old", "POST", "/kov/register", lumo::server::JsonBody::write(stale), {}, 403},
        {"register: 65 KiB", "POST", "/kov/register", std::string(65 * 1024, ' '), {}, 413},
        {"login: no token", "GET", "/kov/login", "", {}, 401},
        {"login: unknown token", "GET", "/kov/login", "", {{"Authorization", "Bearer 1234"}}, 401},
        {"login: not bearer", "GET", "/kov/login", "", {{"Authorization", "Basic abc"}}, 401},
        {"stats: unknown token",
         "POST",
         "/kov/stats",
         R"({"id":1,"evt":"show"})",
         {{"Authorization", "Bearer x"}},
         401},
        {"configs: stale session", "GET", "/v2/configs?ch=x", "", staleSession, 403},
        {"states: no session", "POST", "/lumo/states", R"({"last_level":1,"last_senior":0})", {}, 403},
        {"states: stale session", "POST", "/lumo/states", R"({"last_level":1})", staleSession, 403},
        {"states: wrong type", "POST", "/lumo/states", R"({"last_level":"9"})", withSession, 400},
        {"states: negative", "POST", "/lumo/states", R"({"last_level":-1})", withSession, 400},
        {"values: no session", "GET", "/user/states/2", "", {}, 403},
        {"values: not JSON", "POST", "/user/states/2", "s_1=1", withSession, 400},
        {"values: wrong type", "POST", "/user/states/2", R"({"s_1":"yes"})", withSession, 400},
        {"values: deep nesting", "POST", "/user/states/2", std::string(200, '[') + std::string(200, ']'),
         withSession, 400},
        {"values: 1 MiB", "POST", "/user/states/2", std::string(1 << 20, ' '), withSession, 413},
        {"loginByQQ: bad token",
         "POST",
         "/user/loginByQQ",
         R"({"gameid":2,"openid":"a","token":"v1.1.2.3","name":"n","avatar":""})",
         {},
         403},
        {"loginByQQ: no openid", "POST", "/user/loginByQQ", R"({"gameid":2,"token":"t"})", {}, 400},
        {"finishTime: not a number", "POST", "/api/finishTime", R"({"level":1,"time":"fast"})", {}, 400},
        {"finishTime: stale session", "POST", "/api/finishTime", R"({"level":1,"time":2.5})", staleSession,
         403},
    };
    for (const Refusal& r : refusals) {
        // The method is turned into a std::string because comparing two char pointers with ==
        // would compare addresses and not text.
        Answer a = std::string(r.method) == "GET" ? client.get(r.path, r.headers)
                                                  : client.post(r.path, r.body, r.headers);
        EXPECT_EQ(a.status, r.status) << r.what << ": " << a.text;
        // Refusals carry a JSON object with an error member; the 413 answers are left out of that
        // check.
        if (a.status >= 400 && a.status != 413) {
            EXPECT_TRUE(a.json.isMember("error")) << r.what << ": " << a.text;
        }
    }
    // The server is still well after all of them.
    EXPECT_EQ(client.get("/health").status, 200);
}

TEST_F(ServerEndpointsTest, ARegistrationSentTwiceIsRefusedTheSecondTime) {
    ServerTestClient client(server_);
    // Both requests send this one body, so time and signature are identical and the second is
    // refused although its time is still fresh.
    Json::Value body = ServerTestClient::registration("twice", std::time(nullptr));
    EXPECT_EQ(client.post("/kov/register", body).status, 200);
    EXPECT_EQ(client.post("/kov/register", body).status, 403);
}

TEST_F(ServerEndpointsTest, AQQLoginGivesASessionThatSyncsProgressAndUnlocks) {
    ServerTestClient client(server_);
    Json::Value body(Json::objectValue);
    body["gameid"] = 2;
    body["openid"] = "openid-7";
    body["token"] = qqToken("openid-7", "nonce-sync-000001");
    body["name"] = "小鱼";
    body["avatar"] = "";
    Answer login = client.post("/user/loginByQQ", body);
    ASSERT_EQ(login.status, 200) << login.text;
    const Json::Value& user = login.json["user"];
    std::string session = user["sessionToken"].asString();
    EXPECT_EQ(session.size(), 64u);
    EXPECT_EQ(user["name"].asString(), "小鱼");
    // The login sent an empty avatar, and the answer fills in the default picture as a full URL on
    // this server.
    EXPECT_EQ(user["avatar"].asString(), server_.baseUrl() + "avatars/default.png");
    // The same token again is a replay.
    EXPECT_EQ(client.post("/user/loginByQQ", body).status, 403);

    httplib::Headers h = {{"X-KOV-SESSION-TOKEN", session}};
    // The explicit std::string picks the overload of post: a bare literal converts equally well to
    // std::string and to Json::Value, and the call would be ambiguous.
    Answer first = client.post("/lumo/states", std::string(R"({"last_level":12,"last_senior":5})") + "\n", h);
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.json["state"]["last_level"].asInt(), 12);
    Answer lower = client.post("/lumo/states", std::string(R"({"last_level":3,"last_senior":9})"), h);
    // Each member keeps its own maximum: 3 against 12 leaves 12, while 9 against 5 in the same
    // request raises last_senior to 9.
    EXPECT_EQ(lower.json["state"]["last_level"].asInt(), 12);
    EXPECT_EQ(lower.json["state"]["last_senior"].asInt(), 9);

    // The unwanted member c does not make the request fail: it is dropped, the other two are
    // stored and the status is 200.
    EXPECT_EQ(client.post("/user/states/2", std::string(R"({"f_3":true,"c":99999,"s_2":1})"), h).status, 200);
    Answer values = client.get("/user/states/2", h);
    ASSERT_EQ(values.status, 200);
    EXPECT_TRUE(values.json["f_3"].asBool());
    EXPECT_EQ(values.json["s_2"].asInt(), 1);
    EXPECT_FALSE(values.json.isMember("c")) << "the balance is never taken from a device";
    // The session also passes on the other API requests.
    EXPECT_EQ(client.get("/v2/configs?ch=x", h).status, 200);
    EXPECT_EQ(client.post("/api/finishTime", std::string(R"({"level":3,"time":12.5})"), h).status, 200);
}

TEST_F(ServerEndpointsTest, DevicesSessionsAndProgressSurviveARestart) {
    std::string token, session;
    {
        ServerTestClient client(server_);
        token = client.registerDevice("restart");
        session = login(client, "restart", "nonce-restart-0001");
        ASSERT_FALSE(session.empty());
        // The answer is not checked here; a failed write would show after the restart, when
        // last_level is read back as 4.
        client.post("/lumo/states", std::string(R"({"last_level":4,"last_senior":2})"),
                    {{"X-KOV-SESSION-TOKEN", session}});
    }
    int port = server_.port();
    ASSERT_TRUE(server_.restart()) << server_.error();
    // The restarted server must come back on the same port, so an address handed out earlier still
    // leads to it.
    EXPECT_EQ(server_.port(), port);
    ServerTestClient client(server_);
    EXPECT_EQ(client.get("/kov/login", {{"Authorization", "Bearer " + token}}).status, 200);
    Answer state = client.get("/lumo/states", {{"X-KOV-SESSION-TOKEN", session}});
    ASSERT_EQ(state.status, 200) << state.text;
    EXPECT_EQ(state.json["state"]["last_level"].asInt(), 4);
}

TEST_F(ServerEndpointsTest, NoTokenEverReachesTheLog) {
    ServerTestClient client(server_);
    std::string token = client.registerDevice("log");
    client.get("/kov/login", {{"Authorization", "Bearer " + token}});
    std::string session = login(client, "logged", "nonce-logged-00001");
    client.get("/v2/configs?ch=x", {{"X-KOV-SESSION-TOKEN", session}});
    std::string log = server_.log();
    // This line must be found first: it proves that the log records these requests, without which
    // the two searches below would pass on an empty log.
    EXPECT_NE(log.find("GET /kov/login 200"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find(session), std::string::npos);
}

TEST_F(ServerEndpointsTest, ASlowClientIsCutOffAndOthersAreServedMeanwhile) {
    // A client that sends half a request and then nothing.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server_.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The header announces 100 body bytes and only 10 follow, so the server is left waiting for 90
    // that do not come.
    std::string half =
        "POST /kov/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n0123456789";
    ASSERT_EQ(send(fd, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));

    ServerTestClient client(server_);
    // Sent while the half request is still pending, so an answer shows that the waiting connection
    // does not hold up other clients.
    EXPECT_EQ(client.get("/health").status, 200);

    // The server's read time-out (5 s) closes the connection; wait at most 15 s for it.
    pollfd p{fd, POLLIN, 0};
    bool closed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        // Waiting in slices of 500 ms lets the loop look at the deadline again; a time-out or an
        // error of poll just starts the next round.
        if (poll(&p, 1, 500) <= 0) continue;
        // The end of the stream (or an error answer before it): the server has let go.
        char buffer[512];
        recv(fd, buffer, sizeof buffer, 0);
        closed = true;
    }
    close(fd);
    EXPECT_TRUE(closed);
}

// SIGTERM ends the program with status 0, also while a client holds an idle kept-alive
// connection; a program that died on the way (here killed, as a crash or a sanitizer's report
// would end it) is no clean stop, which is what lets the tests above notice one.
TEST(ServerStopTest, SigtermEndsTheProgramCleanlyAndADeathIsNoCleanStop) {
    // The process is owned by the test and not by the fixture, whose TearDown requires a clean
    // stop, while the last stop here must fail.
    ServerProcess server;
    ASSERT_TRUE(server.start()) << server.error();
    // One request on a connection that stays open afterwards, idle.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server.port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string request = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string answer;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The answer may arrive in pieces, so they are gathered until the blank line that ends the
    // headers; the 10 s deadline or a closed connection ends the wait early.
    while (answer.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[512];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    // Long enough for the server's request thread to be waiting on the idle connection, which
    // holds the stop until its keep-alive time-out (5 s).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The socket must still be open at this point. Closing it first would end the idle connection,
    // and the stop would no longer be tested against one.
    EXPECT_TRUE(server.stop()) << server.error();
    close(fd);

    // The same object is started again after its stop, this time to be killed.
    ASSERT_TRUE(server.start()) << server.error();
    // SIGKILL cannot be caught, so the program has no chance to exit with status 0, and stop must
    // report signal 9 instead.
    ASSERT_EQ(kill(server.pid(), SIGKILL), 0);
    EXPECT_FALSE(server.stop());
    EXPECT_NE(server.error().find("signal 9"), std::string::npos) << server.error();
}

}  // namespace
