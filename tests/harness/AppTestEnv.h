#pragma once
// The environment of the game's foundation tests: a fresh temporary writable directory and
// asset folder per test, a headless backend (1080 x 1920 frame), a recording host, a fixed
// clock, and every store reloaded from the new directory.

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/harness/RecordingHost.h"

class AppTest : public ::testing::Test {
protected:
    static constexpr double kNow = 1700000000.0;

    void SetUp() override;
    void TearDown() override;

    // Writes a file (binary) under the writable directory / the asset folder.
    void writeFile(const std::string& name, const std::string& data);
    void writeAsset(const std::string& name, const std::string& data);
    std::string readFile(const std::string& name) const;
    bool fileExists(const std::string& name) const;
    // Forgets every in-memory store so the next read comes from the files (a restart).
    void reloadStores();

    std::string writable_;
    std::string assets_;
    RecordingHost host_;
    pf::HeadlessBackend backend_{pf::Size(1080, 1920)};

private:
    std::string root_;
};
