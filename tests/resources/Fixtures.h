#pragma once
// Small resource files written by the tests themselves into a temporary folder that is a
// packaged-asset search path of the harness: pictures, sheets, particle descriptions.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Types.h"
#include "platform/resources/Image.h"
#include "tests/harness/TestHarness.h"

namespace restest {

// A temporary asset folder plus a harness that searches it (design size = frame size).
class Fixture {
public:
    explicit Fixture(pf::Size frame = pf::Size(1080, 1920));
    ~Fixture();

    const std::string& dir() const { return dir_; }
    pftest::TestHarness& harness() { return *harness_; }

    // Writes bytes to dir()/name (creating sub-folders); returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // A PNG of w × h in one colour.
    std::string writePng(const std::string& name, int w, int h, const pf::Color4B& fill) const;
    std::string writeImage(const std::string& name, const pf::Image& image) const;

private:
    std::string dir_;
    std::unique_ptr<pftest::TestHarness> harness_;
};

pf::Image solidImage(int w, int h, const pf::Color4B& fill);
// The colour of the pixel holding texture coordinate (u, v).
pf::Color4B pixelAt(const pf::Image& image, float u, float v);

}  // namespace restest
