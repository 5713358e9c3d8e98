// The storage table against PostgreSQL, each case in a new database of one throwaway cluster
// that this program starts and stops; and the server program over PostgreSQL, twice on the
// same database, as two nodes behind a load balancer would run. Skipped, saying why, only
// when the PostgreSQL binaries are not installed.

#include <gtest/gtest.h>

#include <ctime>

#include "server/PostgresStore.h"
#include "tests/harness/PostgresCluster.h"
#include "tests/server/ServerTestClient.h"
#include "tests/server/StoreCases.h"

using namespace lumo::server;

namespace {

PostgresCluster* cluster = nullptr;
std::string clusterError;

class PostgresEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!PostgresCluster::available()) return;
        cluster = new PostgresCluster;
        if (!cluster->start(clusterError)) {
            delete cluster;
            cluster = nullptr;
        }
    }
    void TearDown() override {
        delete cluster;  // stops the server and removes its folder
        cluster = nullptr;
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

// The cluster, or a skip / failure saying why there is none.
#define REQUIRE_CLUSTER()                                                                          \
    do {                                                                                           \
        if (!PostgresCluster::available())                                                         \
            GTEST_SKIP() << "PostgreSQL 15 is not installed (" << PostgresCluster::kBinDir << ")"; \
        ASSERT_NE(cluster, nullptr) << clusterError;                                               \
    } while (0)

class PostgresStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(PostgresStoreTest, PassesTheStorageCase) {
    REQUIRE_CLUSTER();
    static int serial = 0;
    std::string db = "case_" + std::to_string(++serial);
    std::string error;
    ASSERT_TRUE(cluster->createDatabase(db, error)) << error;
    std::string conninfo = cluster->conninfo(db);
    GetParam().run([conninfo] { return std::make_unique<PostgresStore>(conninfo); });
}

INSTANTIATE_TEST_SUITE_P(Cases, PostgresStoreTest, ::testing::ValuesIn(storeCases()),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PostgresServerTest, TwoServersOnOneDatabaseShareDevicesAndSessions) {
    REQUIRE_CLUSTER();
    std::string error;
    ASSERT_TRUE(cluster->createDatabase("nodes", error)) << error;
    ServerProcess::Options options;
    options.postgres = cluster->conninfo("nodes");
    ServerProcess a, b;
    ASSERT_TRUE(a.start(options)) << a.error();
    ASSERT_TRUE(b.start(options)) << b.error();
    ServerTestClient first(a), second(b);
    std::string token = first.registerDevice("two-nodes");
    ASSERT_FALSE(token.empty());
    Answer login = second.get("/kov/login", {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(login.status, 200) << login.text;
    EXPECT_TRUE(login.json["ad"].isObject());
    Answer health = second.get("/health");
    EXPECT_EQ(health.json["store"].asString(), "postgres");
    EXPECT_EQ(health.json["schema"].asInt(), 1);
    EXPECT_TRUE(a.stop()) << a.error();
    EXPECT_TRUE(b.stop()) << b.error();
}

TEST(PostgresServerTest, ABadConnectionStringStopsTheServerWithAMessage) {
    REQUIRE_CLUSTER();
    ServerProcess::Options options;
    options.postgres = "host=127.0.0.1 port=1 user=lumo dbname=none connect_timeout=2";
    ServerProcess server;
    EXPECT_FALSE(server.start(options));
    EXPECT_NE(server.error().find("cannot connect to PostgreSQL"), std::string::npos) << server.error();
}

}  // namespace
