// A second-order filter (lowpass, highpass or bandpass) for shaping noise and tone colour.
// Holds its own state; run one instance over one signal in order.
#pragma once

#include <vector>

namespace assetgen::audio {

class Biquad {
public:
    enum class Kind { Lowpass, Highpass, Bandpass };

    // `hz` is the corner (or centre) frequency, `q` the resonance (0.707 = flat).
    Biquad(Kind kind, double hz, double q);

    float process(float x);
    // Filters in place. A looping signal is run twice so that its start sees the state its
    // end leaves behind, and the filtered loop stays seamless.
    void run(std::vector<float>& signal, bool looping);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace assetgen::audio
