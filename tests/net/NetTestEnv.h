#pragma once
// The environment of the network tests: the screen fixture (headless game, recording host,
// fresh stores; the servers point at a closed port until a test starts its own) with helpers
// that step frames until the network has answered, always under a wall-clock deadline, and
// make picture files for a server to hand out.

#include <functional>
#include <string>

#include "tests/harness/ScreenTestEnv.h"

class NetTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames until done() holds or `seconds` of wall-clock time have passed; whether it
    // holds. Between frames the capturing servers answer what has reached them.
    bool stepUntil(const std::function<bool()>& done, double seconds = 10);
    // Steps frames for `seconds` of wall-clock time (to see that nothing more happens).
    void stepFor(double seconds);

    // A PNG of width x height opaque pixels.
    static std::string pngBytes(int width, int height);
    // The writable directory's file name, "" when it is missing.
    std::string readWritable(const std::string& name) const;
    bool writableExists(const std::string& name) const;
};
