// A small seeded random source for synthesis (noise, humanised timing, melody choices).
// The sequence depends only on the seed, so every generator run writes the same bytes.
#pragma once

#include <cstdint>

namespace assetgen::audio {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}

    // 64 random bits (splitmix64).
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double real() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * real(); }
    // Uniform integer in [0, n); n > 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // White noise in [-1, 1).
    float noise() { return static_cast<float>(real() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

}  // namespace assetgen::audio
