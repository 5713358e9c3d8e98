// The configuration file: channel overrides, and the last good copy kept through a broken or
// missing file.

#include "server/ConfigFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/harness/ProgramTest.h"

using lumo::server::ConfigFile;

namespace {

// Rewrites configs.json under one live ConfigFile and asks it again after each change. The same
// object has to answer throughout, because the copy it falls back on comes from its own earlier
// read of a good file.
class ConfigFileTest : public ProgramTest {
protected:
    void write(const std::string& text) { std::ofstream(path(), std::ios::trunc) << text; }
    std::string path() const { return dir_ + "/configs.json"; }
};

TEST_F(ConfigFileTest, BadShapesKeepTheLastGoodCopy) {
    ConfigFile configs(path());
    EXPECT_TRUE(configs.forChannel("x").empty()) << "no file yet: an empty object";
    write(R"({"configs": {"adi": 5}, "channels": {"OPPO": {"adi": 1, "launchAD": 1}}})");
    EXPECT_EQ(configs.forChannel("OPPO")["adi"].asInt(), 1);
    EXPECT_EQ(configs.forChannel("OPPO")["launchAD"].asInt(), 1);
    EXPECT_EQ(configs.forChannel("oppo")["adi"].asInt(), 5) << "channels are case-sensitive";
    // With the padding the bad texts are 16, 17, 19, 30 and 53 bytes long, so each differs in size
    // from the one before and from the 72 of the good file.
    for (const char* bad :
         {"", "{", "[1]", R"({"configs": 3})", R"({"configs": {}, "channels": {"A": 1}})"}) {
        write(std::string(bad) + std::string(16, ' '));  // a new size, so the change is seen
        EXPECT_EQ(configs.forChannel("OPPO")["adi"].asInt(), 1) << bad;
        EXPECT_FALSE(configs.usable()) << bad;
    }
    unlink(path().c_str());
    EXPECT_EQ(configs.forChannel("x")["adi"].asInt(), 5);
    write(R"({"configs": {"adi": 8}})");
    // The new file has no channels, so the old override of 1 for OPPO must be gone as well.
    EXPECT_EQ(configs.forChannel("OPPO")["adi"].asInt(), 8);
    EXPECT_TRUE(configs.usable());
}

}  // namespace
