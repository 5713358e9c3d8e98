/*
 * Drives the network tests by interleaving three things in one loop: the capturing servers answer,
 * the game steps a frame, and the thread sleeps briefly. stepUntil() holds that loop and stepFor()
 * is the same loop with a condition that never comes true. TearDown() drops the image loader and
 * the HTTP client before the screen fixture goes.
 */
#include "tests/net/NetTestEnv.h"

#include <unistd.h>

#include <chrono>
#include <vector>

#include "net/UrlImageLoader.h"
#include "platform/io/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/resources/Image.h"
#include "tests/net/CapturingServer.h"

void NetTest::SetUp() {
    ScreenTest::SetUp();
}

void NetTest::TearDown() {
    // Nothing of this test may answer into the next one.
    UrlImageLoader::destroyInstance();
    pf::HttpClient::destroyInstance();
    ScreenTest::TearDown();
}

bool NetTest::stepUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The deadline is looked at only after done() has failed, so a condition that already
        // holds succeeds even with zero seconds.
        if (std::chrono::steady_clock::now() > deadline) return false;
        CapturingServer::pumpAll();
        harness_->step();
        // Two milliseconds per round give the sockets real time without spinning; frames alone
        // would not let wall-clock time pass.
        usleep(2000);
    }
    return true;
}

void NetTest::stepFor(double seconds) {
    stepUntil([] { return false; }, seconds);
}

std::string NetTest::pngBytes(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        // The green channel is the pixel's index modulo 256, so pixel 300 gets 44 and the picture
        // is not one flat colour.
        rgba[i + 1] = static_cast<uint8_t>(i / 4 % 256);
        rgba[i + 2] = 40;
        rgba[i + 3] = 255;
    }
    pf::Image image;
    image.initWithRGBA(width, height, std::move(rgba), false);
    const std::vector<uint8_t> png = image.encode(pf::Image::Format::Png);
    return std::string(png.begin(), png.end());
}

std::string NetTest::readWritable(const std::string& name) const {
    return pf::FileUtils::getInstance()->getStringFromFile(harness_->writablePath() + name);
}

bool NetTest::writableExists(const std::string& name) const {
    return pf::FileUtils::getInstance()->isFileExist(harness_->writablePath() + name);
}
