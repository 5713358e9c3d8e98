// The house-ad handlers with a fixed clock: the signature over exactly the fields the game
// signs, the replay window's edges, and the ad chosen by weight.

#include "server/HouseAds.h"

#include <gtest/gtest.h>

#include "server/Crypto.h"
#include "server/JsonBody.h"
#include "server/SqliteStore.h"
#include "tests/harness/ProgramTest.h"
#include "tests/server/ServerTestClient.h"

using namespace lumo::server;

namespace {

// Drives HouseAds directly, without HTTP, over an SQLite file in the test's folder. Registration
// takes the current time as an argument, so the edges of the 600-second window can be hit to the
// second around kNow. The token that a registration returns is then what login and the device
// lookup in the store are tried with.
constexpr int64_t kNow = 1700000000;

class HouseAdsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        store_ = std::make_unique<SqliteStore>(dir_ + "/s.db");
        std::string error;
        ASSERT_TRUE(store_->open(error)) << error;
        ads_ = std::make_unique<HouseAds>(*store_,
                                          HouseAds::Settings{ServerProcess::kKovKey, 600, "http://h:1/"});
    }
    // The body is signed for signedAt and judged at now; equal values give an age of zero.
    Reply registerAt(int64_t signedAt, int64_t now, const std::string& idfa = "idfa") {
        return ads_->registerDevice(JsonBody::write(ServerTestClient::registration(idfa, signedAt)), now);
    }

    // Members are destroyed in reverse order, so ads_ goes before the store it was built on.
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<HouseAds> ads_;
};

// The text hashed here reads 7VIVOidM12com.zuvozad.lumo117000000002.1k. The 1 after the package is
// fixed: sign takes no argument for it.
TEST_F(HouseAdsTest, TheSignatureIsSha256OfTheFieldsInNameOrderThenTheKey) {
    // build, ch, idfa, model, os, pkg, "1", t, version, key, with nothing between.
    std::string expected = crypto::sha256Hex(
        "7"
        "VIVO"
        "id"
        "M"
        "12"
        "com.zuvozad.lumo"
        "1"
        "1700000000"
        "2.1"
        "k");
    EXPECT_EQ(HouseAds::sign("7", "VIVO", "id", "M", "12", "com.zuvozad.lumo", kNow, "2.1", "k"), expected);
    EXPECT_EQ(crypto::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(HouseAdsTest, ASignedTimeIsGoodWithinTenMinutesEitherSide) {
    const struct {
        int64_t offset;
        int status;
    } cases[] = {{0, 200}, {-600, 200}, {600, 200}, {-601, 403}, {601, 403}, {-86400, 403}};
    int n = 0;
    for (const auto& c : cases) {
        Reply r = registerAt(kNow + c.offset, kNow, "idfa-" + std::to_string(n++));
        EXPECT_EQ(r.status, c.status) << "offset " << c.offset;
        if (r.status == 200) {
            EXPECT_EQ(r.body["token"].asString().size(), 64u);
        }
    }
}

TEST_F(HouseAdsTest, AnyChangedFieldBreaksTheSignature) {
    for (const char* field : {"ch", "model", "os", "idfa", "pkg", "version", "build"}) {
        Json::Value body = ServerTestClient::registration("idfa", kNow);
        // The sign member stays as computed for the old value and the field is still text, so the
        // refusal is 403 for the signature and not 400 for the shape.
        body[field] = body[field].asString() + "x";
        EXPECT_EQ(ads_->registerDevice(JsonBody::write(body), kNow).status, 403) << field;
    }
    Json::Value body = ServerTestClient::registration("idfa", kNow);
    body["t"] = static_cast<Json::Int64>(kNow + 1);
    EXPECT_EQ(ads_->registerDevice(JsonBody::write(body), kNow).status, 403) << "t";
    body = ServerTestClient::registration("idfa", kNow);
    // The platform is not an argument of sign, so the signature still matches; the value itself is
    // what gets refused, with 400.
    body["platform"] = 2;
    EXPECT_EQ(ads_->registerDevice(JsonBody::write(body), kNow).status, 400) << "platform";
}

TEST_F(HouseAdsTest, TokensAreRandomAndStoredOnlyAsTheirHash) {
    Reply a = registerAt(kNow, kNow, "a"), b = registerAt(kNow, kNow, "b");
    std::string ta = a.body["token"].asString(), tb = b.body["token"].asString();
    EXPECT_NE(ta, tb);
    int64_t id = 0;
    EXPECT_EQ(store_->findDevice(crypto::sha256Hex(ta), id), StoreStatus::kOk);
    EXPECT_EQ(store_->findDevice(ta, id), StoreStatus::kNotFound);
}

TEST_F(HouseAdsTest, LoginAnswersNullWithoutAdsAndPicksByWeight) {
    std::string token = registerAt(kNow, kNow).body["token"].asString();
    Reply none = ads_->login("Bearer " + token);
    ASSERT_EQ(none.status, 200);
    EXPECT_TRUE(none.body["ad"].isNull());

    ASSERT_EQ(store_->putAd({1, "ads/one.png", "https://one", 1, true}), StoreStatus::kOk);
    ASSERT_EQ(store_->putAd({2, "https://cdn/two.png", "https://two", 3, true}), StoreStatus::kOk);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        Reply r = ads_->login("Bearer " + token);
        int id = r.body["ad"]["id"].asInt();
        ASSERT_TRUE(id == 1 || id == 2);
        ++counts[id];
        // A relative picture path is joined to the base URL from the settings, while a full URL is
        // passed on as it is.
        EXPECT_EQ(r.body["ad"]["img"].asString(), id == 1 ? "http://h:1/ads/one.png" : "https://cdn/two.png");
    }
    // 1 : 3 by weight; 400 draws put ad 2 well above ad 1.
    EXPECT_GT(counts[2], counts[1]);
    // Ad 1 is expected in 400 * 1 / 4 = 100 draws with a standard deviation of about 8.7, so a
    // floor of 40 leaves chance nearly seven deviations.
    EXPECT_GT(counts[1], 40);
}

}  // namespace
