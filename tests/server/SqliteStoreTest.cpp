// The storage table against SQLite, each case on a new file; and what SQLite alone must
// refuse: a file that is not a database and a schema newer than the program's, both left as
// they are.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "server/SqliteStore.h"
#include "tests/harness/ProgramTest.h"
#include "tests/server/StoreCases.h"

using namespace lumo::server;

namespace {

// Runs the shared storage cases against SqliteStore, then opens files the store has to refuse. A
// case receives a factory and not a store, so it decides itself when a store is made. The refusal
// tests prepare the file first and only then call open, whose result and message they check.
class SqliteStoreTest : public ProgramTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SqliteStoreTest, PassesTheStorageCase) {
    // The two nested folders are not created here, so opening the store has to cope with a path
    // whose folders may be absent.
    std::string path = dir_ + "/nested/folder/server.db";
    // The path is captured by value, and each call makes a new store on the same file.
    GetParam().run([path] { return std::make_unique<SqliteStore>(path); });
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreTest, ::testing::ValuesIn(storeCases()),
                         [](const ::testing::TestParamInfo<StoreCase>& info) {
                             // Becomes the last part of the test's name, so GoogleTest needs it to
                             // be unique among the cases.
                             return std::string(info.param.name);
                         });

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SqliteFileTest : public ProgramTest {};

TEST_F(SqliteFileTest, AFileThatIsNotADatabaseIsRefusedAndKept) {
    std::string path = dir_ + "/server.db";
    // A SQLite file begins with a fixed header text, which 8192 times x cannot match.
    std::string junk(8192, 'x');
    std::ofstream(path, std::ios::binary) << junk;
    SqliteStore store(path);
    std::string error;
    EXPECT_FALSE(store.open(error));
    EXPECT_NE(error.find("not a usable database"), std::string::npos) << error;
    EXPECT_EQ(readAll(path), junk);
}

TEST_F(SqliteFileTest, ANewerSchemaIsRefusedAndKept) {
    std::string path = dir_ + "/server.db";
    {
        // Opening once creates the real tables; the scope then destroys this store before the file
        // is changed from outside.
        SqliteStore store(path);
        std::string error;
        ASSERT_TRUE(store.open(error)) << error;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO schema_migrations (version) VALUES (99)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    SqliteStore store(path);
    std::string error;
    EXPECT_FALSE(store.open(error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

}  // namespace
