/*
 * Builds a mono sound by adding voices into a sample array whose length the constructor fixes,
 * then shapes the result in place. The looping flag decides whether mix wraps or cuts a voice and
 * whether compress runs its envelope over the buffer once beforehand. Both compress and normalise
 * measure the peak first, so what was mixed in earlier sets how strongly they act.
 */
#include "tools/assetgen/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

SoundBuffer::SoundBuffer(double seconds, bool looping)
    : samples_(static_cast<size_t>(std::max(0.0, std::round(seconds * kSampleRate))), 0.0f),
      looping_(looping) {}

void SoundBuffer::mix(const std::vector<float>& voice, double atSeconds, float gain) {
    const size_t n = samples_.size();
    if (n == 0) return;
    long long start = std::llround(atSeconds * kSampleRate);
    if (looping_) {
        long long m = static_cast<long long>(n);
        // The second modulo brings a negative start into range: with n = 100 and start = -3, -3 %
        // 100 stays -3 and (-3 + 100) % 100 gives 97.
        size_t pos = static_cast<size_t>(((start % m) + m) % m);
        for (float s : voice) {
            samples_[pos] += s * gain;
            if (++pos == n) pos = 0;
        }
        return;
    }
    for (size_t i = 0; i < voice.size(); ++i) {
        long long pos = start + static_cast<long long>(i);
        // A voice that starts before zero loses only the samples that fall before the buffer.
        if (pos < 0) continue;
        if (pos >= static_cast<long long>(n)) break;
        samples_[static_cast<size_t>(pos)] += voice[i] * gain;
    }
}

void SoundBuffer::fadeIn(double seconds) {
    size_t len = std::min(samples_.size(), static_cast<size_t>(seconds * kSampleRate));
    // A len of zero skips the loop, so it is never divided by.
    for (size_t i = 0; i < len; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(len);
}

void SoundBuffer::fadeOut(double seconds) {
    size_t n = samples_.size();
    size_t len = std::min(n, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < len; ++i) {
        // The last sample is exactly zero.
        samples_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(len);
    }
}

void SoundBuffer::compress(float threshold, float ratio, double attackSeconds, double releaseSeconds) {
    const float top = peak();
    if (top <= 0.0f || ratio <= 1.0f) return;
    const float t = threshold * top;
    const float attack = static_cast<float>(1.0 - std::exp(-1.0 / (attackSeconds * kSampleRate)));
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (releaseSeconds * kSampleRate)));
    // Ratio 4 gives 0.75: an envelope of 2t then gets a gain of 0.5^0.75, about 0.59, and comes
    // out near 1.19t.
    const float exponent = 1.0f - 1.0f / ratio;
    float env = 0.0f;
    auto follow = [&](float x) {
        float a = std::fabs(x);
        env += (a > env ? attack : release) * (a - env);
        return env;
    };
    // This pass changes no sample; it only brings env to its end-of-loop level.
    if (looping_) {
        for (float s : samples_) follow(s);
    }
    for (float& s : samples_) {
        float e = follow(s);
        if (e > t) s *= std::pow(t / e, exponent);
    }
}

float SoundBuffer::rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

float SoundBuffer::peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

void SoundBuffer::normalise(float target) {
    float p = peak();
    if (p <= 0.0f) return;
    float g = target / p;
    for (float& s : samples_) s *= g;
}

}  // namespace assetgen::audio
