#pragma once
// ProgramTest: the fixture of tests that run a program of the build as a separate process.
// Each test gets a fresh scratch folder (dir_) for the program's writable folder, scripts and
// output; it is removed when the test passes and kept, with its path printed, when it fails,
// for a look at what the program left there. The programs it starts talk to no server:
// LUMO_API_URL (the desktop program's default --api-url) names a closed port of 127.0.0.1.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/lumo-program-test-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        setenv("LUMO_API_URL", "http://127.0.0.1:9/", 1);
    }
    void TearDown() override {
        if (!HasFailure())
            std::system(("rm -rf '" + dir_ + "'").c_str());
        else
            std::printf("artefacts kept in %s\n", dir_.c_str());
    }

    std::string dir_;
};
