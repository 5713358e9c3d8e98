// The voices the music and effects are played on, each a small additive or FM model
// rendered note by note. A rendered note starts from silence and decays into silence.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen::audio {

class Instrument {
public:
    enum class Timbre {
        Marimba,  // struck bar: fundamental plus the bar's high inharmonic partials, quick decay
        Zither,   // plucked string: harmonic series, upper harmonics die first, a little bend
        Bell,     // small bell: FM with an inharmonic ratio, long shimmering decay
        Flute,    // breathy sine with delayed vibrato, held for the note's length
        Pad,      // soft sustained sine pair for drones and bass
        Kalimba,  // thumb piano: bright tine, short, woody
        EPiano,   // soft electric piano: FM ratio 1, mellow
    };

    // One note of `hz`, held `seconds` (struck timbres ignore the hold and ring out),
    // `velocity` 0–1. `seed` varies breath noise and detuning between notes.
    static std::vector<float> note(Timbre timbre, double hz, double seconds, float velocity, uint32_t seed);

    // Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
    static double midiHz(double midi);
};

}  // namespace assetgen::audio
