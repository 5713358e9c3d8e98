// The account handlers with a fixed clock: the QQ token's expiry, tampering and replay, the
// session's lifetime, and the merge rules of the cloud copy (an unlock is never taken back,
// the balance never taken from a device).

#include "server/Accounts.h"

#include <gtest/gtest.h>

#include "server/HmacQQTokenVerifier.h"
#include "server/JsonBody.h"
#include "server/SqliteStore.h"
#include "tests/harness/ProgramTest.h"

using namespace lumo::server;

namespace {

// Passed to the handlers as the current time, in seconds, so expiry can be tested to the second
// without waiting.
constexpr int64_t kNow = 1700000000;
const std::string kKey = "qq-test-key";

// Runs the handlers over a real SQLite file and a real token verifier, calling them directly
// instead of through HTTP. Tests sign their own tokens with kKey, the key the verifier holds.
class AccountsTest : public ProgramTest {
protected:
    void SetUp() override {
        // The base class goes first because the database path below is built from its dir_.
        ProgramTest::SetUp();
        store_ = std::make_unique<SqliteStore>(dir_ + "/s.db");
        std::string error;
        ASSERT_TRUE(store_->open(error)) << error;
        // 3600 is the session lifetime in seconds, which the session test checks on both sides of
        // its end.
        accounts_ = std::make_unique<Accounts>(*store_, verifier_,
                                               Accounts::Settings{3600, "http://h/avatars/d.png"});
    }
    // Everything but the openid, the token and the time is fixed, so a different status can only
    // come from those three.
    Reply loginWith(const std::string& openId, const std::string& token, int64_t now = kNow) {
        Json::Value body(Json::objectValue);
        body["gameid"] = 2;
        body["openid"] = openId;
        body["token"] = token;
        body["name"] = "n";
        body["avatar"] = "https://q/a.png";
        return accounts_->loginByQQ(JsonBody::write(body), now);
    }
    // Logs in and then trades the session token for the user id the other handlers take. The nonce
    // is fixed, so a second call in the same test would be refused as a replay.
    int64_t loggedInUser() {
        Reply r = loginWith("user", HmacQQTokenVerifier::sign(kKey, "user", kNow + 60, "nonce-0123456789ab"));
        EXPECT_EQ(r.status, 200);
        int64_t id = 0;
        EXPECT_EQ(accounts_->session(r.body["user"]["sessionToken"].asString(), kNow, id).status, 200);
        return id;
    }

    HmacQQTokenVerifier verifier_{kKey};
    std::unique_ptr<SqliteStore> store_;
    // Declared last and so destroyed first, before the store and the verifier it was built with.
    std::unique_ptr<Accounts> accounts_;
};

TEST_F(AccountsTest, AQQTokenIsGoodOnceBeforeItExpiresForItsOwnOpenIdOnly) {
    const std::string nonce = "nonce-aaaaaaaaaaaa";
    // The rows share one fixture and run in order: "replayed" is refused only because "good" has
    // just used the same nonce. The other signed rows have nonces of their own, so replay cannot
    // be what refuses them. An expiry equal to kNow is already too late, and 90000 seconds is past
    // the 86400 of a day. A malformed openid gets 400 even with a matching signature.
    const struct {
        const char* what;
        std::string openId;
        std::string token;
        int status;
    } cases[] = {
        {"another key", "o1", HmacQQTokenVerifier::sign("other", "o1", kNow + 60, "nonce-bbbbbbbbbbbb"), 403},
        {"another openid", "o2", HmacQQTokenVerifier::sign(kKey, "o1", kNow + 60, "nonce-cccccccccccc"), 403},
        {"expired", "o1", HmacQQTokenVerifier::sign(kKey, "o1", kNow, "nonce-dddddddddddd"), 403},
        {"more than a day ahead", "o1",
         HmacQQTokenVerifier::sign(kKey, "o1", kNow + 90000, "nonce-eeeeeeeeeeee"), 403},
        {"short nonce", "o1", HmacQQTokenVerifier::sign(kKey, "o1", kNow + 60, "short"), 403},
        {"not a token", "o1", "v1.x.y.z", 403},
        {"good", "o1", HmacQQTokenVerifier::sign(kKey, "o1", kNow + 60, nonce), 200},
        {"replayed", "o1", HmacQQTokenVerifier::sign(kKey, "o1", kNow + 60, nonce), 403},
        {"bad openid", "o 1", HmacQQTokenVerifier::sign(kKey, "o 1", kNow + 60, "nonce-ffffffffffff"), 400},
    };
    for (const auto& c : cases) EXPECT_EQ(loginWith(c.openId, c.token).status, c.status) << c.what;
}

TEST_F(AccountsTest, ASessionLastsItsLifetimeAndIsStoredHashed) {
    Reply r = loginWith("o", HmacQQTokenVerifier::sign(kKey, "o", kNow + 60, "nonce-session-0001"));
    ASSERT_EQ(r.status, 200);
    std::string token = r.body["user"]["sessionToken"].asString();
    EXPECT_EQ(r.body["user"]["avatar"].asString(), "https://q/a.png");
    int64_t id = 0;
    // The lifetime excludes its end: a session made at kNow still works 3599 seconds later and is
    // refused at 3600.
    EXPECT_EQ(accounts_->session(token, kNow + 3599, id).status, 200);
    EXPECT_EQ(accounts_->session(token, kNow + 3600, id).status, 403);
    // The store is asked with the token as the client holds it, at a time within the lifetime.
    // Lookups by that token have to go through Accounts.
    EXPECT_EQ(store_->findSession(token, kNow, id), StoreStatus::kNotFound) << "only the hash is stored";
}

TEST_F(AccountsTest, UnlocksAreKeptTheBalanceAndOtherKeysAreNotTaken) {
    int64_t user = loggedInUser();
    // Of six keys two survive. The balance c and hints are not taken from a device, s_x has no
    // number after its prefix, and f_4 is 0 and so unlocks nothing. The request still answers 200:
    // unwanted keys are dropped, not refused.
    Reply r = accounts_->postValues(user, R"({"s_2":1,"f_3":true,"c":5000,"hints":9,"s_x":1,"f_4":0})");
    ASSERT_EQ(r.status, 200);
    Json::Value v = accounts_->getValues(user).body;
    EXPECT_EQ(v.size(), 2u) << JsonBody::write(v);
    // The values come back in the JSON type they were sent in, 1 as a number and true as a
    // boolean.
    EXPECT_EQ(v["s_2"], Json::Value(1));
    EXPECT_EQ(v["f_3"], Json::Value(true));
    // A later false or 0 does not take an unlock back.
    EXPECT_EQ(accounts_->postValues(user, R"({"s_2":false,"f_3":0})").status, 200);
    v = accounts_->getValues(user).body;
    EXPECT_EQ(v["s_2"], Json::Value(1));
    EXPECT_EQ(v["f_3"], Json::Value(true));
    // An empty post (the client sends no body for an empty object) changes nothing.
    EXPECT_EQ(accounts_->postValues(user, "").status, 200);
    EXPECT_EQ(accounts_->getValues(user).body.size(), 2u);
}

TEST_F(AccountsTest, ProgressAnswersTheShapeTheGameReads) {
    int64_t user = loggedInUser();
    Reply r = accounts_->postProgress(user, R"({"last_level":30,"last_senior":2})");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["state"]["last_level"].asInt(), 30);
    EXPECT_EQ(r.body["state"]["last_senior"].asInt(), 2);
    // Each field keeps its own maximum: 12 does not lower 30, while 5 replaces 2 in the same
    // request. The answer holds the merged state, not the values just posted.
    r = accounts_->postProgress(user, R"({"last_level":12,"last_senior":5})");
    EXPECT_EQ(r.body["state"]["last_level"].asInt(), 30);
    EXPECT_EQ(r.body["state"]["last_senior"].asInt(), 5);
    EXPECT_EQ(accounts_->postProgress(user, R"({"last_level":1.5})").status, 400);
    // Progress never goes down through this handler, so an absurdly high level would stay; it has
    // to be refused before the merge.
    EXPECT_EQ(accounts_->postProgress(user, R"({"last_level":100001})").status, 400);
}

}  // namespace
