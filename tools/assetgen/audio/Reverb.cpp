/*
 * Adds room sound and echoes to a signal in place, using circular delay lines. Reverb averages
 * parallel combs and passes the result through further delay stages in series, one sample at a
 * time. For loops, both effects run over the signal once just to fill their lines, so the tail of
 * the end is already sounding at the start.
 */
#include "tools/assetgen/audio/Reverb.h"

#include "tools/assetgen/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

namespace {

// Mutually prime delays in samples at 44.1 kHz for a medium room.
const int kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491};
const int kAllpassDelays[] = {556, 441};

}  // namespace

Reverb::Reverb(double size, double decay, double damping)
    : feedback_(static_cast<float>(decay)), damping_(static_cast<float>(damping)) {
    for (int d : kCombDelays) {
        Line line;
        // At least one sample, because step reads a line before checking its position.
        line.data.assign(static_cast<size_t>(std::max(1.0, d * size)), 0.0f);
        combs_.push_back(std::move(line));
    }
    for (int d : kAllpassDelays) {
        Line line;
        line.data.assign(static_cast<size_t>(std::max(1.0, d * size)), 0.0f);
        allpasses_.push_back(std::move(line));
    }
}

float Reverb::step(float in) {
    float sum = 0.0f;
    for (Line& c : combs_) {
        float out = c.data[c.pos];
        // A one-pole low-pass inside the loop, so high frequencies fade faster with each round.
        c.store = out * (1.0f - damping_) + c.store * damping_;
        c.data[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.data.size()) c.pos = 0;
        sum += out;
    }
    sum /= static_cast<float>(combs_.size());
    for (Line& a : allpasses_) {
        float buffered = a.data[a.pos];
        float out = buffered - sum;
        a.data[a.pos] = sum + buffered * 0.5f;
        if (++a.pos == a.data.size()) a.pos = 0;
        sum = out;
    }
    return sum;
}

void Reverb::apply(std::vector<float>& signal, float wet, bool looping) {
    if (looping) {
        // The output is dropped; only the state left in the lines matters.
        for (float s : signal) step(s);
    }
    for (float& s : signal) s += wet * step(s);
}

void Reverb::echo(std::vector<float>& signal, double delaySeconds, float feedback, float wet, bool looping) {
    size_t d = static_cast<size_t>(delaySeconds * kSampleRate);
    if (d == 0 || signal.empty()) return;
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    auto pass = [&](bool write) {
        for (float& s : signal) {
            float delayed = line[pos];
            // Stores the signal before the echo is mixed in, so the wet level does not affect how
            // fast repeats fade.
            line[pos] = s + delayed * feedback;
            if (++pos == d) pos = 0;
            if (write) s += wet * delayed;
        }
    };
    if (looping) pass(false);
    pass(true);
}

}  // namespace assetgen::audio
