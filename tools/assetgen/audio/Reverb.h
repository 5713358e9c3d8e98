// A small room reverb (parallel damped combs into two allpasses) plus an optional echo.
// Cheap enough to run over a whole music track in a few milliseconds per second of sound.
#pragma once

#include <cstddef>
#include <vector>

namespace assetgen::audio {

class Reverb {
public:
    // `size` scales the room (0.5 small … 1.5 hall); `decay` is the comb feedback (0.7–0.9);
    // `damping` darkens the tail (0 bright … 0.6 dark).
    Reverb(double size, double decay, double damping);

    // Mixes the reverberated signal (× wet) into `signal`. A looping signal is processed
    // twice so that the tail of its end rings on into its start.
    void apply(std::vector<float>& signal, float wet, bool looping);

    // Adds echoes of `signal` `delaySeconds` apart, each `feedback` times the previous one.
    static void echo(std::vector<float>& signal, double delaySeconds, float feedback, float wet,
                     bool looping);

private:
    struct Line {
        std::vector<float> data;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    float step(float in);

    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
    float feedback_;
    float damping_;
};

}  // namespace assetgen::audio
