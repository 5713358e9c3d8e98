/*
 * Holds the storage contract as a list of checks that run against whatever Store the given factory
 * makes. A case opens its own store through opened, drives it directly and compares the returned
 * status and the out-parameters with fixed values. Times are passed in as plain numbers, so expiry
 * is tested without waiting. The cases share no C++ state, but they insert fixed ids, tokens and
 * names, so the data behind the factory has to be empty when a case begins. storeCases hands the
 * finished table to the test that runs it.
 */
#include "tests/server/StoreCases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumo::server;

namespace {

// A failed open is reported with the store's own error text but does not end the case: ASSERT
// macros need a function returning void, and this one returns the store. The caller owns the
// result.
std::unique_ptr<Store> opened(const StoreFactory& make) {
    std::unique_ptr<Store> store = make();
    std::string error;
    EXPECT_TRUE(store->open(error)) << error;
    return store;
}

// The id comes back through the out-parameter. A case that needs two users must pass two different
// openIds, because the same one gives the same id again.
int64_t newUser(Store& store, const std::string& openId) {
    int64_t id = 0;
    EXPECT_EQ(store.upsertUser(openId, "name", "", 1000, id), StoreStatus::kOk);
    return id;
}

void schemaAndReopen(const StoreFactory& make) {
    {
        // The inner scope destroys the first Store before the second opens, so the token hash
        // found below must come from the stored data and not from the first object's memory.
        auto store = opened(make);
        EXPECT_EQ(store->schemaVersion(), 1);
        DeviceRecord d;
        d.tokenHash = "hash-kept";
        EXPECT_EQ(store->addDevice(d), StoreStatus::kOk);
    }
    auto again = opened(make);
    // Opening data that already has its schema must leave the version as it was.
    EXPECT_EQ(again->schemaVersion(), 1);
    int64_t id = 0;
    EXPECT_EQ(again->findDevice("hash-kept", id), StoreStatus::kOk);
}

void noncesAreGoodOnce(const StoreFactory& make) {
    auto store = opened(make);
    EXPECT_EQ(store->useNonce("n1", 2000), StoreStatus::kOk);
    // A repeated nonce is a conflict even with the same expiry; n2 then shows that the refusal
    // concerns the one nonce and not the time.
    EXPECT_EQ(store->useNonce("n1", 2000), StoreStatus::kConflict);
    EXPECT_EQ(store->useNonce("n2", 2000), StoreStatus::kOk);
    // Once expired and purged, a nonce row is gone (its token has expired as well).
    EXPECT_EQ(store->purgeExpired(2000), StoreStatus::kOk);
    // The row expired at 2000 and the purge ran at 2000, so the limit is inclusive. Had the row
    // survived, this call would return kConflict.
    EXPECT_EQ(store->useNonce("n1", 3000), StoreStatus::kOk);
}

void devices(const StoreFactory& make) {
    auto store = opened(make);
    DeviceRecord d;
    d.tokenHash = "h1";
    d.ch = "VIVO";
    // The quote and the SQL must be stored as plain text. Built into a statement, they would break
    // the insert or remove the table that the next calls need.
    d.model = "x'); DROP TABLE devices; --";
    EXPECT_EQ(store->addDevice(d), StoreStatus::kOk);
    EXPECT_EQ(store->addDevice(d), StoreStatus::kConflict);
    int64_t id = 0, other = 0;
    EXPECT_EQ(store->findDevice("h1", id), StoreStatus::kOk);
    EXPECT_EQ(store->findDevice("h2", other), StoreStatus::kNotFound);
    // The hash is the sole field that changes, so it alone decides whether a device is new.
    d.tokenHash = "h2";
    EXPECT_EQ(store->addDevice(d), StoreStatus::kOk);
    EXPECT_EQ(store->findDevice("h2", other), StoreStatus::kOk);
    EXPECT_NE(id, other);
}

void adsAndTheirEvents(const StoreFactory& make) {
    auto store = opened(make);
    EXPECT_EQ(store->putAd({1, "ads/a.png", "https://a", 3, true}), StoreStatus::kOk);
    EXPECT_EQ(store->putAd({2, "ads/b.png", "https://b", 1, false}), StoreStatus::kOk);
    EXPECT_EQ(store->putAd({3, "ads/c.png", "https://c", 0, true}), StoreStatus::kOk);
    // Putting id 1 a second time replaces the record, image and weight alike, and adds no second
    // row.
    EXPECT_EQ(store->putAd({1, "ads/a2.png", "https://a2", 2, true}), StoreStatus::kOk);
    std::vector<AdRecord> ads;
    // ASSERT is used here and for the size because ads[0] below must not be read from an empty
    // vector.
    ASSERT_EQ(store->activeAds(ads), StoreStatus::kOk);
    ASSERT_EQ(ads.size(), 1u) << "inactive and weightless ads are left out";
    EXPECT_EQ(ads[0].img, "ads/a2.png");
    EXPECT_EQ(ads[0].weight, 2);

    EXPECT_EQ(store->countAdEvent(1, "show"), StoreStatus::kOk);
    EXPECT_EQ(store->countAdEvent(1, "show"), StoreStatus::kOk);
    EXPECT_EQ(store->countAdEvent(1, "click"), StoreStatus::kOk);
    // An event for an ad that was never put is refused, whereas ad 2, which exists without events,
    // reads as a count of 0 with kOk.
    EXPECT_EQ(store->countAdEvent(99, "show"), StoreStatus::kNotFound);
    int64_t shows = 0, clicks = 0, none = 0;
    EXPECT_EQ(store->adEventCount(1, "show", shows), StoreStatus::kOk);
    EXPECT_EQ(store->adEventCount(1, "click", clicks), StoreStatus::kOk);
    EXPECT_EQ(store->adEventCount(2, "show", none), StoreStatus::kOk);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(none, 0);
}

void usersBySameOpenIdAreOne(const StoreFactory& make) {
    auto store = opened(make);
    int64_t a = 0, b = 0, c = 0;
    EXPECT_EQ(store->upsertUser("open-1", "小鱼", "", 1000, a), StoreStatus::kOk);
    // A new name and picture under a known openId update that user: the id stays the same, which
    // is what keeps sessions and progress attached.
    EXPECT_EQ(store->upsertUser("open-1", "Renamed", "https://x/a.png", 2000, b), StoreStatus::kOk);
    EXPECT_EQ(store->upsertUser("open-2", "'; DROP TABLE users; --", "", 2000, c), StoreStatus::kOk);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

void sessionsExpire(const StoreFactory& make) {
    auto store = opened(make);
    int64_t user = newUser(*store, "s");
    EXPECT_EQ(store->addSession("live", user, 5000), StoreStatus::kOk);
    EXPECT_EQ(store->addSession("old", user, 1500), StoreStatus::kOk);
    int64_t found = 0;
    // A session is good while now is below its expiry: with 5000 it is found at 4999 and no longer
    // at 5000.
    EXPECT_EQ(store->findSession("live", 4999, found), StoreStatus::kOk);
    EXPECT_EQ(found, user);
    EXPECT_EQ(store->findSession("live", 5000, found), StoreStatus::kNotFound);
    // Expiry counts without a purge: the row is still stored at this point, yet 1600 is past its
    // 1500.
    EXPECT_EQ(store->findSession("old", 1600, found), StoreStatus::kNotFound);
    EXPECT_EQ(store->findSession("never", 0, found), StoreStatus::kNotFound);
    EXPECT_EQ(store->purgeExpired(2000), StoreStatus::kOk);
    // Time 0 lies before the expiry of 1500, so an unpurged row would be found here; kNotFound
    // proves that the row was deleted.
    EXPECT_EQ(store->findSession("old", 0, found), StoreStatus::kNotFound) << "purged";
    EXPECT_EQ(store->findSession("live", 2000, found), StoreStatus::kOk);
}

void progressOnlyRises(const StoreFactory& make) {
    auto store = opened(make);
    int64_t user = newUser(*store, "p"), other = newUser(*store, "q");
    Progress stored;
    EXPECT_EQ(store->raiseProgress(user, {12, 5}, stored), StoreStatus::kOk);
    EXPECT_EQ(stored.lastLevel, 12);
    EXPECT_EQ(stored.lastSenior, 5);
    // The two counters rise independently: {12, 5} raised by {30, 2} gives {30, 5}, the larger of
    // each pair.
    EXPECT_EQ(store->raiseProgress(user, {30, 2}, stored), StoreStatus::kOk);
    EXPECT_EQ(stored.lastLevel, 30);
    EXPECT_EQ(stored.lastSenior, 5);
    // Zeros can raise nothing, so this call works as a read of the stored values.
    EXPECT_EQ(store->raiseProgress(user, {0, 0}, stored), StoreStatus::kOk);
    EXPECT_EQ(stored.lastLevel, 30);
    EXPECT_EQ(store->raiseProgress(other, {0, 0}, stored), StoreStatus::kOk);
    EXPECT_EQ(stored.lastLevel, 0) << "each user has counters of their own";
}

void valuesMergePerUser(const StoreFactory& make) {
    auto store = opened(make);
    int64_t user = newUser(*store, "v"), other = newUser(*store, "w");
    ValueMap stored;
    EXPECT_EQ(store->mergeValues(user, {{"s_2", "{\"v\":1}"}, {"f_3", "{\"v\":true}"}}, stored),
              StoreStatus::kOk);
    EXPECT_EQ(stored.size(), 2u);
    // The result is the union of old and new keys: s_2 is overwritten, f_3 stays and s_4 is added,
    // which makes 3.
    EXPECT_EQ(store->mergeValues(user, {{"s_2", "{\"v\":true}"}, {"s_4", "{\"v\":1}"}}, stored),
              StoreStatus::kOk);
    EXPECT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored["s_2"], "{\"v\":true}");
    ValueMap read;
    EXPECT_EQ(store->values(user, read), StoreStatus::kOk);
    EXPECT_EQ(read, stored);
    // read still holds the first user's three entries, so the store has to empty the map when the
    // user has none.
    EXPECT_EQ(store->values(other, read), StoreStatus::kOk);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(store->mergeValues(other, {}, read), StoreStatus::kOk);
    EXPECT_TRUE(read.empty());
}

void finishTimes(const StoreFactory& make) {
    auto store = opened(make);
    // User id 0 is accepted although no such user was created. The count below is per level across
    // users: two times for level 3, none for level 4.
    EXPECT_EQ(store->addFinishTime(0, 3, 12.25, 1000), StoreStatus::kOk);
    EXPECT_EQ(store->addFinishTime(newUser(*store, "f"), 3, 9.5, 1001), StoreStatus::kOk);
    int64_t three = 0, four = 0;
    EXPECT_EQ(store->finishTimeCount(3, three), StoreStatus::kOk);
    EXPECT_EQ(store->finishTimeCount(4, four), StoreStatus::kOk);
    EXPECT_EQ(three, 2);
    EXPECT_EQ(four, 0);
}

// Many request threads at once lose no update and see no error.
void concurrentWritesAreAllKept(const StoreFactory& make) {
    auto store = opened(make);
    ASSERT_EQ(store->putAd({1, "a", "b", 1, true}), StoreStatus::kOk);
    int64_t user = newUser(*store, "c");
    constexpr int kThreads = 8, kEach = 40;
    // The workers only count failures, in an atomic because all of them may add to it; the main
    // thread checks the sum after the joins.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference, which holds because every thread is joined before these locals end. All threads
    // use the same Store object.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                Progress stored;
                ValueMap values;
                if (store->countAdEvent(1, "show") != StoreStatus::kOk) ++failures;
                // The levels offered are all different, from 0 to 319 (7 * 40 + 39), and arrive in
                // no fixed order; the highest must win whichever thread writes last.
                if (store->raiseProgress(user, {t * kEach + i, i}, stored) != StoreStatus::kOk) ++failures;
                // Each thread merges one key of its own 40 times, so 8 keys must remain. A merge
                // that wrote back a stale copy of the whole map would lose other threads' keys.
                if (store->mergeValues(user, {{"s_" + std::to_string(t), "{\"v\":1}"}}, values) !=
                    StoreStatus::kOk)
                    ++failures;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    int64_t shows = 0;
    EXPECT_EQ(store->adEventCount(1, "show", shows), StoreStatus::kOk);
    EXPECT_EQ(shows, kThreads * kEach);
    Progress stored;
    // Raising by a default Progress serves as the read: the final 319 and 39 come back in stored.
    EXPECT_EQ(store->raiseProgress(user, {}, stored), StoreStatus::kOk);
    EXPECT_EQ(stored.lastLevel, kThreads * kEach - 1);
    EXPECT_EQ(stored.lastSenior, kEach - 1);
    ValueMap values;
    EXPECT_EQ(store->values(user, values), StoreStatus::kOk);
    EXPECT_EQ(values.size(), static_cast<size_t>(kThreads));
}

}  // namespace

const std::vector<StoreCase>& storeCases() {
    // Built on the first call, so the table is ready even if tests are registered during static
    // initialization, and the returned reference stays valid afterwards.
    static const std::vector<StoreCase> cases = {
        {"SchemaAndReopen", schemaAndReopen},
        {"NoncesAreGoodOnce", noncesAreGoodOnce},
        {"Devices", devices},
        {"AdsAndTheirEvents", adsAndTheirEvents},
        {"UsersBySameOpenIdAreOne", usersBySameOpenIdAreOne},
        {"SessionsExpire", sessionsExpire},
        {"ProgressOnlyRises", progressOnlyRises},
        {"ValuesMergePerUser", valuesMergePerUser},
        {"FinishTimes", finishTimes},
        {"ConcurrentWritesAreAllKept", concurrentWritesAreAllKept},
    };
    return cases;
}
