/*
 * Derives the filter's coefficients once from frequency and resonance, then applies them sample by
 * sample. The last two inputs and outputs are carried from call to call, so a used instance starts
 * its next signal with leftovers from the previous one.
 */
#include "tools/assetgen/audio/Biquad.h"

#include "tools/assetgen/audio/SoundBuffer.h"

#include <cmath>

namespace assetgen::audio {

Biquad::Biquad(Kind kind, double hz, double q) {
    const double w = 2.0 * kPi * hz / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (kind) {
        case Kind::Lowpass:
            // For a constant input both coefficient sums equal 2(1 - cw), so it passes with gain
            // 1.
            b0_ = (1.0 - cw) / 2.0;
            b1_ = 1.0 - cw;
            b2_ = b0_;
            break;
        case Kind::Highpass:
            b0_ = (1.0 + cw) / 2.0;
            b1_ = -(1.0 + cw);
            b2_ = b0_;
            break;
        case Kind::Bandpass:  // 0 dB peak gain
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
    }
    // Dividing by a0 here spares process() a division per sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void Biquad::run(std::vector<float>& signal, bool looping) {
    if (looping) {
        // This pass only builds up the state; its results are dropped.
        for (float s : signal) process(s);
    }
    for (float& s : signal) s = process(s);
}

}  // namespace assetgen::audio
