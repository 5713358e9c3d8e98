#include "tools/assetgen/audio/Instrument.h"

#include "tools/assetgen/audio/Biquad.h"
#include "tools/assetgen/audio/Rng.h"
#include "tools/assetgen/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

namespace {

constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDt = 1.0 / kSampleRate;

// Sine of `cycles` × 2π from a 4096-point table with linear interpolation (error < 1e-6):
// the FM voices need a sine per sample, and this keeps whole tracks fast to render.
double fastSin(double cycles) {
    static const std::vector<double> table = [] {
        std::vector<double> t(4097);
        for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(kTwoPi * static_cast<double>(i) / 4096.0);
        return t;
    }();
    double x = (cycles - std::floor(cycles)) * 4096.0;
    size_t i = static_cast<size_t>(x);
    if (i >= 4096) i = 4095;
    double f = x - static_cast<double>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

struct Partial {
    double ratio;  // frequency relative to the fundamental
    double gain;
    double decay;  // seconds to fall by 1/e
};

// Sum of exponentially decaying sines with a short raised-cosine attack; the length is
// chosen so the slowest partial has fallen 60 dB, and the last few milliseconds ramp to 0.
std::vector<float> struck(double hz, const std::vector<Partial>& partials, double attack, float velocity) {
    double longest = 0.0;
    for (const Partial& p : partials) longest = std::max(longest, p.decay);
    double len = std::min(6.0, longest * 6.9 + attack);
    size_t n = static_cast<size_t>(len * kSampleRate);
    std::vector<float> out(n, 0.0f);
    double phase0 = 0.0;
    for (const Partial& p : partials) {
        // Spread the partials' starting phases (golden angle) so they do not all peak at
        // once at the attack: the same colour with a lower crest.
        phase0 += 2.39996;
        double f = hz * p.ratio;
        if (f > 16000.0) continue;  // keep above-band partials out (no aliasing)
        double w = kTwoPi * f * kDt;
        double k = std::exp(-kDt / p.decay);
        double env = p.gain;
        // Rotating phasor: cheap and exact enough for a few seconds.
        double c = std::cos(w), s = std::sin(w);
        double re = std::cos(phase0), im = std::sin(phase0);
        // A partial stops once it has fallen 60 dB; the upper ones die long before the note.
        size_t m = std::min(n, static_cast<size_t>(p.decay * 6.9 * kSampleRate) + 1);
        for (size_t i = 0; i < m; ++i) {
            out[i] += static_cast<float>(env * im);
            double nre = re * c - im * s;
            im = re * s + im * c;
            re = nre;
            env *= k;
        }
    }
    size_t a = std::max<size_t>(1, static_cast<size_t>(attack * kSampleRate));
    for (size_t i = 0; i < std::min(a, n); ++i) {
        out[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / a));
    }
    size_t r = std::min(n, static_cast<size_t>(0.01 * kSampleRate));
    for (size_t i = 0; i < r; ++i) out[n - 1 - i] *= static_cast<float>(i) / r;
    for (float& v : out) v *= velocity;
    return out;
}

// Attack-hold-release envelope value at time t for a note held `hold` seconds.
double ahr(double t, double attack, double hold, double release) {
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t < hold) return 1.0;
    double r = (t - hold) / release;
    if (r >= 1.0) return 0.0;
    return 0.5 + 0.5 * std::cos(kPi * r);
}

std::vector<float> marimba(double hz, float velocity) {
    // Low bars ring longer; the bar's partials sit near 1 : 3.9 : 9.2.
    double d = std::clamp(0.55 * std::pow(440.0 / hz, 0.5), 0.18, 1.1);
    return struck(hz, {{1.0, 1.0, d}, {3.93, 0.22, d * 0.22}, {9.2, 0.05, d * 0.08}, {2.0, 0.04, d * 0.4}},
                  0.002, velocity);
}

std::vector<float> zither(double hz, float velocity, Rng& rng) {
    std::vector<Partial> ps;
    double d = std::clamp(1.4 * std::pow(220.0 / hz, 0.35), 0.4, 2.2);
    const double pluck = 0.18;  // plucked near the bridge: bright but not thin
    for (int k = 1; k <= 8; ++k) {
        double g = std::fabs(std::sin(kPi * k * pluck)) / std::pow(k, 1.1);
        double detune = 1.0 + 0.0004 * k * k;  // slight string stiffness
        ps.push_back({k * detune, g, d / (1.0 + 0.45 * (k - 1))});
    }
    std::vector<float> out = struck(hz, ps, 0.003, velocity);
    // A faint second string a few cents off gives the zither its chorus.
    double cents = rng.range(3.0, 6.0);
    std::vector<Partial> ps2(ps.begin(), ps.begin() + 4);
    for (Partial& p : ps2) p.gain *= 0.35;
    std::vector<float> second = struck(hz * std::pow(2.0, cents / 1200.0), ps2, 0.004, velocity);
    for (size_t i = 0; i < std::min(out.size(), second.size()); ++i) out[i] += second[i];
    return out;
}

std::vector<float> bell(double hz, float velocity) {
    // FM pair (ratio 3.5) for the strike, with additive inharmonic partials for the ring.
    double d = std::clamp(2.2 * std::pow(660.0 / hz, 0.4), 0.8, 3.5);
    double len = std::min(8.0, d * 5.0);
    size_t n = static_cast<size_t>(len * kSampleRate);
    std::vector<float> out(n, 0.0f);
    const double fm = hz * 3.5;
    const double indexFall = std::exp(-kDt / 0.25), envFall = std::exp(-kDt / d);
    double index = 1.6 / kTwoPi, env = 0.55;  // index in cycles
    for (size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        double mod = index * fastSin(fm * t);
        out[i] = static_cast<float>(env * fastSin(hz * t + mod));
        index *= indexFall;
        env *= envFall;
    }
    std::vector<float> ring =
        struck(hz, {{2.76, 0.18, d * 0.45}, {5.4, 0.07, d * 0.2}, {0.5, 0.08, d * 1.1}}, 0.004, 1.0f);
    for (size_t i = 0; i < std::min(n, ring.size()); ++i) out[i] += ring[i];
    size_t a = static_cast<size_t>(0.004 * kSampleRate);
    for (size_t i = 0; i < a; ++i) out[i] *= static_cast<float>(i) / a;
    size_t r = static_cast<size_t>(0.02 * kSampleRate);
    for (size_t i = 0; i < r; ++i) out[n - 1 - i] *= static_cast<float>(i) / r;
    for (float& v : out) v *= velocity;
    return out;
}

std::vector<float> flute(double hz, double hold, float velocity, Rng& rng) {
    const double attack = 0.09, release = 0.35;
    double len = hold + release;
    size_t n = static_cast<size_t>(len * kSampleRate);
    std::vector<float> out(n, 0.0f);
    double phase = 0.0;
    Biquad breathFilter(Biquad::Kind::Bandpass, hz * 2.0, 1.5);
    const double vibRate = 4.8 + rng.range(-0.3, 0.3);
    for (size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        // Vibrato fades in after the note has settled.
        double vibDepth = 0.0045 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
        double f = hz * (1.0 + vibDepth * std::sin(kTwoPi * vibRate * t));
        phase += kTwoPi * f * kDt;
        if (phase > kTwoPi) phase -= kTwoPi;
        double env = ahr(t, attack, hold, release);
        double c = phase / kTwoPi;
        double tone = fastSin(c) + 0.12 * fastSin(2.0 * c) + 0.035 * fastSin(3.0 * c);
        double breath = breathFilter.process(rng.noise()) * (0.25 + 0.75 * std::exp(-t / 0.08));
        out[i] = static_cast<float>(velocity * env * (0.8 * tone + 0.5 * breath));
    }
    return out;
}

std::vector<float> pad(double hz, double hold, float velocity) {
    const double attack = std::min(0.6, hold * 0.4), release = 1.2;
    double len = hold + release;
    size_t n = static_cast<size_t>(len * kSampleRate);
    std::vector<float> out(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        double env = ahr(t, attack, hold, release);
        double v = fastSin(hz * t) + 0.6 * fastSin(hz * 1.003 * t) + 0.15 * fastSin(hz * 2.0 * t);
        out[i] = static_cast<float>(velocity * env * v / 1.75);
    }
    return out;
}

std::vector<float> kalimba(double hz, float velocity) {
    double d = std::clamp(0.7 * std::pow(440.0 / hz, 0.5), 0.25, 1.2);
    return struck(hz, {{1.0, 1.0, d}, {5.9, 0.16, 0.04}, {2.0, 0.05, d * 0.3}}, 0.0015, velocity);
}

std::vector<float> epiano(double hz, float velocity) {
    double d = std::clamp(0.9 * std::pow(330.0 / hz, 0.5), 0.4, 1.4);
    size_t n = static_cast<size_t>(d * 4.6 * kSampleRate);
    std::vector<float> out(n, 0.0f);
    const double indexFall = std::exp(-kDt / 0.18), envFall = std::exp(-kDt / d);
    double bright = 1.2, env = velocity;
    for (size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        double index = (0.25 + bright) / kTwoPi;  // in cycles
        double s = fastSin(hz * t);
        out[i] = static_cast<float>(env * std::min(1.0, t / 0.003) * fastSin(hz * t + index * s));
        bright *= indexFall;
        env *= envFall;
    }
    size_t r = static_cast<size_t>(0.02 * kSampleRate);
    for (size_t i = 0; i < r; ++i) out[n - 1 - i] *= static_cast<float>(i) / r;
    return out;
}

}  // namespace

std::vector<float> Instrument::note(Timbre timbre, double hz, double seconds, float velocity, uint32_t seed) {
    Rng rng(seed);
    switch (timbre) {
        case Timbre::Marimba:
            return marimba(hz, velocity);
        case Timbre::Zither:
            return zither(hz, velocity, rng);
        case Timbre::Bell:
            return bell(hz, velocity);
        case Timbre::Flute:
            return flute(hz, seconds, velocity, rng);
        case Timbre::Pad:
            return pad(hz, seconds, velocity);
        case Timbre::Kalimba:
            return kalimba(hz, velocity);
        case Timbre::EPiano:
            return epiano(hz, velocity);
    }
    return {};
}

double Instrument::midiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace assetgen::audio
