#include "tools/assetgen/audio/SoundEffects.h"

#include "tools/assetgen/audio/Biquad.h"
#include "tools/assetgen/audio/Instrument.h"
#include "tools/assetgen/audio/Reverb.h"
#include "tools/assetgen/audio/Rng.h"

#include <cmath>
#include <vector>

namespace assetgen::audio {

namespace {

constexpr double kDt = 1.0 / kSampleRate;

// A decaying sine whose pitch glides exponentially from `fromHz` to `toHz` in `glide` s.
std::vector<float> glideTone(double fromHz, double toHz, double glide, double decay, double seconds) {
    size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        double g = std::min(1.0, t / glide);
        double f = fromHz * std::pow(toHz / fromHz, g);
        phase += 2.0 * kPi * f * kDt;
        double attack = std::min(1.0, t / 0.0015);
        out[i] = static_cast<float>(attack * std::exp(-t / decay) * std::sin(phase));
    }
    return out;
}

// Damped resonant modes: {hz, gain, decay seconds}.
struct Mode {
    double hz, gain, decay;
};
std::vector<float> modes(const std::vector<Mode>& ms, double seconds) {
    size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n, 0.0f);
    for (const Mode& m : ms) {
        for (size_t i = 0; i < n; ++i) {
            double t = i * kDt;
            out[i] += static_cast<float>(m.gain * std::exp(-t / m.decay) * std::sin(2.0 * kPi * m.hz * t));
        }
    }
    return out;
}

// A burst of filtered noise `seconds` long with a fast attack and exponential decay.
std::vector<float> noiseBurst(Rng& rng, double seconds, double decay, Biquad::Kind kind, double hz,
                              double q) {
    size_t n = static_cast<size_t>(seconds * kSampleRate);
    std::vector<float> out(n);
    Biquad filter(kind, hz, q);
    for (size_t i = 0; i < n; ++i) {
        double t = i * kDt;
        double env = std::min(1.0, t / 0.0005) * std::exp(-t / decay);
        out[i] = static_cast<float>(env) * filter.process(rng.noise());
    }
    return out;
}

// Silence before a sharp transient: the codec's pre-echo spreads into it, so the decoded
// sound still starts from zero.
constexpr double kLead = 0.004;

void finish(SoundBuffer& b, double fadeInSeconds, double fadeOutSeconds, float peak) {
    b.fadeIn(fadeInSeconds);
    b.fadeOut(fadeOutSeconds);
    b.normalise(peak);
}

}  // namespace

SoundBuffer SoundEffects::start() {
    SoundBuffer b(0.45, false);
    // The droplet: a quick upward glide, like a drop meeting still water.
    b.mix(glideTone(700.0, 1450.0, 0.028, 0.035, 0.2), 0.0, 0.55f);
    // A soft two-note kalimba chime (E6 then B6) for brightness.
    b.mix(Instrument::note(Instrument::Timbre::Kalimba, Instrument::midiHz(88), 0.2, 0.45f, 1), 0.012, 1.0f);
    b.mix(Instrument::note(Instrument::Timbre::Kalimba, Instrument::midiHz(95), 0.2, 0.3f, 2), 0.075, 1.0f);
    Reverb(0.6, 0.72, 0.35).apply(b.samples(), 0.18f, false);
    finish(b, 0.002, 0.12, 0.40f);  // about −8 dBFS: it plays often
    return b;
}

SoundBuffer SoundEffects::move() {
    SoundBuffer b(kLead + 0.26, false);
    Rng rng(11);
    // Contact: a short, dark tap of noise.
    b.mix(noiseBurst(rng, 0.03, 0.0025, Biquad::Kind::Lowpass, 2600.0, 0.8), kLead, 0.9f);
    // The block's body: low, warm modes that die quickly, as in thick soft wood.
    b.mix(modes({{196.0, 0.9, 0.045},
                 {415.0, 0.55, 0.032},
                 {780.0, 0.28, 0.018},
                 {1240.0, 0.12, 0.010},
                 {95.0, 0.45, 0.030}},
                0.26),
          kLead + 0.0005, 1.0f);
    Reverb(0.5, 0.7, 0.5).apply(b.samples(), 0.10f, false);
    finish(b, 0.0015, 0.08, 0.50f);  // −6 dBFS
    return b;
}

SoundBuffer SoundEffects::win() {
    SoundBuffer b(0.9, false);
    // Rising major pentatonic: C6 D6 E6 G6 A6, landing on C7.
    const int notes[] = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 6; ++i) {
        double at = 0.065 * i;
        float v = i == 5 ? 0.7f : 0.42f + 0.04f * i;
        b.mix(Instrument::note(Instrument::Timbre::Marimba, Instrument::midiHz(notes[i]), 0.3, v,
                               static_cast<uint32_t>(20 + i)),
              at, 1.0f);
        b.mix(Instrument::note(Instrument::Timbre::Bell, Instrument::midiHz(notes[i]), 0.3, v * 0.35f,
                               static_cast<uint32_t>(30 + i)),
              at, 1.0f);
    }
    // Sparkles: tiny high glints scattered over the landing note.
    Rng rng(5);
    for (int i = 0; i < 14; ++i) {
        double at = 0.33 + rng.range(0.0, 0.38);
        double hz = rng.range(3200.0, 6400.0);
        b.mix(glideTone(hz, hz * 1.02, 0.01, rng.range(0.02, 0.05), 0.25), at,
              static_cast<float>(rng.range(0.04, 0.10)));
    }
    Reverb(0.9, 0.78, 0.3).apply(b.samples(), 0.25f, false);
    finish(b, 0.002, 0.22, 0.63f);  // −4 dBFS
    return b;
}

SoundBuffer SoundEffects::camera() {
    SoundBuffer b(kLead + 0.24, false);
    Rng rng(7);
    // First stage: the blades open — a bright, short tick with a metallic ring.
    b.mix(noiseBurst(rng, 0.05, 0.004, Biquad::Kind::Bandpass, 4200.0, 1.2), kLead, 1.0f);
    b.mix(modes({{2300.0, 0.25, 0.007}, {3700.0, 0.12, 0.005}, {820.0, 0.2, 0.010}}, 0.06), kLead, 1.0f);
    // Second stage, 80 ms later: the mirror settles — a fuller, lower clack.
    b.mix(noiseBurst(rng, 0.08, 0.007, Biquad::Kind::Bandpass, 2600.0, 0.9), kLead + 0.08, 1.2f);
    b.mix(modes({{1650.0, 0.3, 0.010}, {560.0, 0.35, 0.016}, {2900.0, 0.12, 0.006}}, 0.1), kLead + 0.08,
          1.0f);
    Reverb(0.45, 0.65, 0.4).apply(b.samples(), 0.12f, false);
    finish(b, 0.001, 0.06, 0.50f);  // −6 dBFS
    return b;
}

}  // namespace assetgen::audio
