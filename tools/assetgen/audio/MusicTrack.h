// The looping background tunes, one per season. A track is composed from a small style
// description (tempo, pentatonic mode, chords, instruments) with a fixed seed, rendered into
// a looping buffer — notes and reverb ringing past the end wrap into the start — and
// normalised to a quiet peak, so it can repeat for a long time without a seam.
#pragma once

#include "tools/assetgen/audio/Instrument.h"
#include "tools/assetgen/audio/SoundBuffer.h"

#include <cstdint>
#include <vector>

namespace assetgen::audio {

class MusicTrack {
public:
    enum class Accompaniment {
        Arpeggio,    // soft broken chords on the off-beats
        Plucks,      // root and fifth plucked on beats 1 and 3, a broken chord between
        HeldChords,  // a sustained chord per bar
        Sparse,      // a drone and a faint high chord tone every other bar
        Rolled,      // a rolled chord on beats 1 and 3
    };

    struct Chord {
        int root;      // semitones above the key's tonic
        char quality;  // 'M' major, 'm' minor, 's' suspended (root, 2nd, 5th)
    };

    struct Style {
        double bpm = 80.0;
        int tonic = 65;             // MIDI note of the tonic in the lead's lower octave
        std::vector<int> mode;      // five semitone offsets of the pentatonic mode
        int low = 2, high = 10;     // the melody's range in scale degrees (5 per octave)
        std::vector<Chord> chords;  // one per bar; the bar count sets the loop length
        std::vector<char> phrases;  // two-bar phrase labels; a repeated label varies its motif
        bool dense = true;          // eighth-note melody (true) or long notes (false)
        Instrument::Timbre lead = Instrument::Timbre::Marimba;
        Instrument::Timbre accompanimentTimbre = Instrument::Timbre::Marimba;
        Accompaniment accompaniment = Accompaniment::Arpeggio;
        float leadGain = 0.5f;
        float accompanimentGain = 0.22f;
        float bassGain = 0.25f;
        double reverbSize = 1.0;
        float reverbWet = 0.3f;
        double echoBeats = 0.0;  // echo delay in beats; 0 = none
        float rain = 0.0f;       // level of the rain bed (filtered noise and drips)
        uint64_t seed = 1;
    };

    static Style summer();  // "sfx/bg.mp3": marimba, major pentatonic, lively
    static Style spring();  // "sfx/spring_bg.mp3": plucked zither, bright
    static Style autumn();  // "sfx/fall_bg.mp3": flute with vibrato, minor pentatonic, slow
    static Style winter();  // "sfx/winter_bg.mp3": bells over a drone, sparse
    static Style rain();    // "sfx/rain_bg.mp3": soft electric piano over rain

    // The rendered loop, peaking at most at `peak` (linear; 0.25 ≈ −12 dBFS) and with an
    // RMS level about 12 dB below it where the track's peaks allow.
    static SoundBuffer render(const Style& style, float peak);
};

}  // namespace assetgen::audio
