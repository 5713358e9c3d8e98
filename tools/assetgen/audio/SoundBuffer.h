// A mono sound being built: float samples at 44.1 kHz, nominally within [-1, 1].
// Voices are mixed in at a time offset; a looping buffer wraps what runs past its end back
// to its start, so a music track's last bar flows into its first without a seam.
#pragma once

#include <cstddef>
#include <vector>

namespace assetgen::audio {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

class SoundBuffer {
public:
    // A silent buffer of the given length. `looping` makes mixes wrap around the end.
    SoundBuffer(double seconds, bool looping);

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    bool looping() const { return looping_; }

    // Adds `voice` × gain starting at `atSeconds`; past the end it wraps (looping) or is cut.
    void mix(const std::vector<float>& voice, double atSeconds, float gain);

    // Linear ramps from silence at the start and into silence at the end.
    void fadeIn(double seconds);
    void fadeOut(double seconds);

    // Evens out the level: above `threshold` (relative to the current peak, e.g. 0.3) the
    // envelope is reduced by `ratio`, following it with the given attack and release times.
    // A looping buffer is followed twice so its start sees the envelope its end leaves.
    void compress(float threshold, float ratio, double attackSeconds, double releaseSeconds);

    float peak() const;
    float rms() const;
    // Scales so that the largest magnitude is `target` (nothing for a silent buffer).
    void normalise(float target);

private:
    std::vector<float> samples_;
    bool looping_;
};

}  // namespace assetgen::audio
