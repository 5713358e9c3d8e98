/*
 * Turns a Style into a finished looping buffer. Composer picks the melody as scale degrees, while
 * chords are kept as semitones above the tonic; render converts both to MIDI notes, plays them,
 * adds bass and accompaniment bar by bar and then finishes the mix. One generator seeded from the
 * style supplies the melody's choices and then the small timing, loudness and timbre variations,
 * so an extra draw changes what is drawn after it. Finishing runs echo, reverb, rain, compression
 * and normalisation in that order, which keeps the rain dry yet lets it count towards the final
 * loudness.
 */
#include "tools/assetgen/audio/MusicTrack.h"

#include "tools/assetgen/audio/Biquad.h"
#include "tools/assetgen/audio/Reverb.h"
#include "tools/assetgen/audio/Rng.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace assetgen::audio {

namespace {

using Timbre = Instrument::Timbre;

// Times stay in beats until render multiplies them by the length of a beat, so the composing code
// does not depend on tempo.
struct Note {
    double beat;   // start, in beats from the loop start
    double beats;  // written length
    int degree;    // scale degree; 5 per octave, 0 = the tonic
    float velocity;
};

// Rhythms of one 4/4 bar in eighths; a negative entry is a rest.
const std::vector<std::vector<int>> kDenseBars = {{2, 2, 2, 2},       {1, 1, 2, 2, 2}, {2, 1, 1, 2, 2},
                                                  {3, 1, 2, 2},       {2, 2, 3, 1},    {2, -1, 1, 2, 2},
                                                  {1, 1, 1, 1, 2, 2}, {4, 2, 2},       {2, 2, 4}};
// Bars that close a phrase; their last note lasts at least four eighths, so the resolved root has
// time to settle. As in the other tables, the absolute values of an entry must add up to 8, or the
// bar would leave a gap or run into the next one.
const std::vector<std::vector<int>> kDenseEnds = {{2, 2, 4}, {1, 1, 2, 4}, {3, 1, 4}, {2, 6}};
const std::vector<std::vector<int>> kSparseBars = {{4, 4},    {2, 2, 4}, {6, 2},      {3, 1, 4},
                                                   {4, 2, 2}, {8},       {2, 2, 2, 2}};
const std::vector<std::vector<int>> kSparseEnds = {{4, 4}, {8}, {2, 6}};

// Rounds towards minus infinity, where plain C++ division rounds towards zero. Degrees below the
// tonic need this: floorDiv(-1, 5) is -1, so degree -1 becomes the fifth note of the octave below
// instead of a negative index.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Holds the style by reference, so the style must outlive the composer. The current degree carries
// over from bar to bar, which keeps the line moving in small intervals across bar lines.
class Composer {
public:
    explicit Composer(const MusicTrack::Style& s) : s_(s), rng_(s.seed) {}

    // With the tonic at 65 and mode {0, 2, 4, 7, 9}, degree 7 is octave 1, index 2, giving 65 + 12
    // + 4 = 81. The mode must hold five entries, since the index runs from 0 to 4.
    int midiOf(int degree) const {
        int octave = floorDiv(degree, 5);
        return s_.tonic + 12 * octave + s_.mode[static_cast<size_t>(degree - 5 * octave)];
    }

    // Semitones of the chord's tones above the tonic, modulo 12.
    static std::vector<int> chordClasses(const MusicTrack::Chord& c) {
        // A quality other than 'M' or 'm' takes the second instead of a third. Root 9 with 'm'
        // gives 9, 12 and 16, which wrap to {9, 0, 4}.
        int third = c.quality == 'M' ? 4 : c.quality == 'm' ? 3 : 2;
        return {c.root % 12, (c.root + third) % 12, (c.root + 7) % 12};
    }

    // The degree within range nearest `from` whose pitch class is one of `classes`.
    int nearestIn(int from, const std::vector<int>& classes) const {
        int best = from;
        int bestDist = 1000;
        for (int d = s_.low; d <= s_.high; ++d) {
            int pc = ((midiOf(d) - s_.tonic) % 12 + 12) % 12;
            if (std::find(classes.begin(), classes.end(), pc) == classes.end()) continue;
            int dist = std::abs(d - from);
            // The scan goes upwards and the comparison is strict, so of two equally near degrees
            // the lower one wins.
            if (dist < bestDist) {
                best = d;
                bestDist = dist;
            }
        }
        // With no match in range the starting degree comes back unchanged. Autumn's mode has no 8,
        // so a phrase ending over its chord on 8 repeats the degree before it.
        return best;
    }

    int step(int d) {
        // Nine equally weighted entries: a single step in either direction is three times as
        // likely as a leap of two or a repeated note.
        static const int kSteps[] = {-2, -1, -1, -1, 0, 1, 1, 1, 2};
        d += kSteps[rng_.below(9)];
        // Overshoot is reflected back into the range so the line does not stick at its edge: with
        // low at 2, a move to 1 lands on 3. The final clamp covers ranges too narrow for the
        // reflection to stay inside.
        if (d < s_.low) d = s_.low + (s_.low - d);
        if (d > s_.high) d = s_.high - (d - s_.high);
        return std::clamp(d, s_.low, s_.high);
    }

    // Appends one bar of melody; `resolve` makes its last note the chord's root.
    void bar(int index, bool resolve, std::vector<Note>& out) {
        const auto& set =
            resolve ? (s_.dense ? kDenseEnds : kSparseEnds) : (s_.dense ? kDenseBars : kSparseBars);
        const std::vector<int>& rhythm = set[static_cast<size_t>(rng_.below(static_cast<int>(set.size())))];
        const MusicTrack::Chord& chord = s_.chords[static_cast<size_t>(index)];
        // Position within the bar in eighths, so 0 is the first beat and 4 the third.
        int pos = 0;
        // Found in advance because a pattern could end in a rest, and it is the last sounding note
        // that must resolve.
        size_t lastNote = 0;
        for (size_t i = 0; i < rhythm.size(); ++i)
            if (rhythm[i] > 0) lastNote = i;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            int len = rhythm[i];
            if (len < 0) {
                // Subtracting the negative length moves the position forward without adding a
                // note.
                pos -= len;
                continue;
            }
            // Tested before the downbeat case, so a bar made of one whole note resolves to the
            // root instead of to just any chord tone.
            if (resolve && i == lastNote) {
                degree_ = nearestIn(degree_, {chord.root % 12});
            } else if (pos == 0) {
                // The first beat is pulled onto a chord tone to make the harmony clear; later
                // notes walk the scale freely.
                degree_ = nearestIn(step(degree_), chordClasses(chord));
            } else {
                degree_ = step(degree_);
            }
            // The first beat is loudest and the third next. Even with the random part added, the
            // velocity stays between 0.62 and 0.98, inside the 0–1 that Instrument::note takes.
            float v = (pos == 0   ? 0.9f
                       : pos == 4 ? 0.8f
                                  : 0.7f) +
                      static_cast<float>(rng_.range(-0.08, 0.08));
            // Two eighths make a beat: position 3 in bar 2 starts at 8 + 1.5 = 9.5 beats.
            out.push_back({index * 4.0 + pos / 2.0, len / 2.0, degree_, v});
            pos += len;
        }
    }

    std::vector<Note> melody() {
        std::vector<Note> notes;
        std::map<char, std::vector<Note>> motifs;  // first bar of each phrase, as first heard
        // Starts in the middle of the range, leaving room to move both ways.
        degree_ = (s_.low + s_.high) / 2;
        int bars = static_cast<int>(s_.chords.size());
        // Phrase p covers bars 2p and 2p + 1. Labels beyond the last chord are ignored, and bars
        // beyond the last label get accompaniment but no melody.
        for (size_t p = 0; p < s_.phrases.size() && static_cast<int>(2 * p) < bars; ++p) {
            int first = static_cast<int>(2 * p);
            char label = s_.phrases[p];
            auto known = motifs.find(label);
            if (known == motifs.end()) {
                std::vector<Note> motif;
                bar(first, false, motif);
                motifs[label] = motif;
                notes.insert(notes.end(), motif.begin(), motif.end());
            } else {
                for (Note n : known->second) {
                    // Shifts a copy by whole bars, so the stored motif keeps its original place
                    // for further repeats. A motif first heard in bar 2 and repeated in bar 10
                    // moves by 8 × 4 = 32 beats.
                    n.beat += (first - static_cast<int>(std::floor(known->second.front().beat / 4.0))) * 4.0;
                    notes.push_back(n);
                }
                // The second bar is composed afresh even in a repeated phrase, so it has to
                // continue from where the motif ended, not from the previous phrase.
                degree_ = known->second.back().degree;
            }
            if (first + 1 < bars) bar(first + 1, true, notes);
        }
        return notes;
    }

    // Up to 4 ms early or late, in seconds, so a note on the loop's first beat can get a slightly
    // negative start time.
    double humanise() { return rng_.range(-0.004, 0.004); }
    float jitter() { return static_cast<float>(rng_.range(0.9, 1.1)); }
    uint32_t seed() { return static_cast<uint32_t>(rng_.next()); }

private:
    const MusicTrack::Style& s_;
    Rng rng_;
    int degree_ = 5;
};

}  // namespace

// A repeated motif is not refitted to the chord under it, so a returning label should fall on the
// same chord: B starts in bars 2 and 10, both {5, 'M'}. The other styles keep to this too. Twelve
// bars at 88 bpm loop after about 32.7 s.
MusicTrack::Style MusicTrack::summer() {
    Style s;
    s.bpm = 88;
    s.tonic = 65;  // F
    s.mode = {0, 2, 4, 7, 9};
    s.low = 2;
    s.high = 10;
    s.chords = {{0, 'M'}, {9, 'm'}, {5, 'M'}, {7, 'M'}, {0, 'M'}, {9, 'm'},
                {2, 'm'}, {7, 'M'}, {5, 'M'}, {0, 'M'}, {5, 'M'}, {7, 'M'}};
    s.phrases = {'A', 'B', 'A', 'C', 'D', 'B'};
    s.dense = true;
    s.lead = Timbre::Marimba;
    s.accompanimentTimbre = Timbre::Marimba;
    s.accompaniment = Accompaniment::Arpeggio;
    s.leadGain = 0.55f;
    s.accompanimentGain = 0.2f;
    s.bassGain = 0.22f;
    s.reverbSize = 0.9;
    s.reverbWet = 0.3f;
    s.echoBeats = 0.75;
    s.seed = 101;
    return s;
}

MusicTrack::Style MusicTrack::spring() {
    Style s;
    s.bpm = 76;
    s.tonic = 62;  // D
    s.mode = {0, 2, 4, 7, 9};
    s.low = 2;
    s.high = 10;
    s.chords = {{0, 'M'}, {4, 'm'}, {5, 'M'}, {0, 'M'}, {9, 'm'},
                {4, 'm'}, {5, 'M'}, {7, 'M'}, {5, 'M'}, {7, 'M'}};
    s.phrases = {'A', 'B', 'C', 'B', 'D'};
    s.dense = true;
    s.lead = Timbre::Zither;
    s.accompanimentTimbre = Timbre::Zither;
    s.accompaniment = Accompaniment::Plucks;
    s.leadGain = 0.5f;
    s.accompanimentGain = 0.22f;
    s.bassGain = 0.3f;
    s.reverbSize = 1.1;
    s.reverbWet = 0.32f;
    s.seed = 202;
    return s;
}

MusicTrack::Style MusicTrack::autumn() {
    Style s;
    s.bpm = 66;
    s.tonic = 57;  // A
    s.mode = {0, 3, 5, 7, 10};
    s.low = 4;
    s.high = 11;
    s.chords = {{0, 'm'}, {8, 'M'}, {3, 'M'}, {10, 'M'}, {0, 'm'}, {8, 'M'}, {5, 'm'}, {7, 'm'}};
    s.phrases = {'A', 'B', 'A', 'C'};
    s.dense = false;
    s.lead = Timbre::Flute;
    s.accompanimentTimbre = Timbre::Pad;
    s.accompaniment = Accompaniment::HeldChords;
    s.leadGain = 0.42f;
    s.accompanimentGain = 0.12f;
    s.bassGain = 0.2f;
    s.reverbSize = 1.2;
    s.reverbWet = 0.38f;
    s.echoBeats = 1.5;
    s.seed = 303;
    return s;
}

// The range starts a full octave above the tonic, so degrees 5 to 12 sound as MIDI 76 to 93, well
// clear of the drone.
MusicTrack::Style MusicTrack::winter() {
    Style s;
    s.bpm = 60;
    s.tonic = 64;  // E
    s.mode = {0, 2, 5, 7, 10};
    s.low = 5;
    s.high = 12;
    s.chords = {{0, 's'}, {10, 'M'}, {5, 's'}, {7, 'm'}, {0, 's'}, {10, 'M'}, {5, 's'}, {10, 'M'}};
    s.phrases = {'A', 'B', 'A', 'B'};
    s.dense = false;
    s.lead = Timbre::Bell;
    s.accompanimentTimbre = Timbre::Bell;
    s.accompaniment = Accompaniment::Sparse;
    s.leadGain = 0.42f;
    s.accompanimentGain = 0.14f;
    s.bassGain = 0.22f;
    s.reverbSize = 1.45;
    s.reverbWet = 0.45f;
    s.echoBeats = 1.0;
    s.seed = 404;
    return s;
}

MusicTrack::Style MusicTrack::rain() {
    Style s;
    s.bpm = 72;
    s.tonic = 60;  // C
    s.mode = {0, 3, 5, 7, 10};
    s.low = 3;
    s.high = 11;
    s.chords = {{0, 'm'}, {8, 'M'}, {5, 'm'}, {10, 'M'}, {0, 'm'}, {3, 'M'}, {5, 'm'}, {7, 'm'}};
    s.phrases = {'A', 'B', 'A', 'C'};
    s.dense = false;
    s.lead = Timbre::EPiano;
    s.accompanimentTimbre = Timbre::EPiano;
    s.accompaniment = Accompaniment::Rolled;
    s.leadGain = 0.45f;
    s.accompanimentGain = 0.16f;
    s.bassGain = 0.2f;
    s.reverbSize = 1.0;
    s.reverbWet = 0.3f;
    s.rain = 0.10f;
    s.seed = 505;
    return s;
}

namespace {

// Soft rain on water: a band of noise that breathes slowly, light ticks and a few drops.
void addRain(SoundBuffer& b, float level, Rng& rng) {
    std::vector<float> bed(b.size());
    for (float& s : bed) s = rng.noise();
    Biquad hp(Biquad::Kind::Highpass, 500.0, 0.7);
    Biquad lp(Biquad::Kind::Lowpass, 3800.0, 0.7);
    hp.run(bed, true);
    lp.run(bed, true);
    // The swell and the event counts follow the loop length, so a longer loop keeps the same
    // density of ticks and drops.
    const double len = b.seconds();
    for (size_t i = 0; i < bed.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // Three slow swells per loop, so the swell itself loops.
        double swell = 0.82 + 0.18 * std::sin(2.0 * kPi * 3.0 * t / len);
        bed[i] *= static_cast<float>(level * swell);
    }
    b.mix(bed, 0.0, 1.0f);

    int ticks = static_cast<int>(len * 9.0);
    for (int i = 0; i < ticks; ++i) {
        double at = rng.range(0.0, len);
        double hz = rng.range(2500.0, 6000.0);
        // A new filter for each tick gives it its own pitch and keeps the ringing of the previous
        // one out.
        Biquad bp(Biquad::Kind::Bandpass, hz, 2.0);
        size_t n = static_cast<size_t>(0.02 * kSampleRate);
        std::vector<float> tick(n);
        for (size_t k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / kSampleRate;
            // A 0.5 ms rise avoids a hard click; with a 3 ms decay the tick has almost vanished
            // when its 20 ms end.
            tick[k] = static_cast<float>(std::min(1.0, t / 0.0005) * std::exp(-t / 0.003)) *
                      bp.process(rng.noise());
        }
        b.mix(tick, at, static_cast<float>(level * rng.range(0.8, 2.0)));
    }
    int drops = static_cast<int>(len * 0.6);
    for (int i = 0; i < drops; ++i) {
        double at = rng.range(0.0, len);
        double from = rng.range(450.0, 700.0);
        size_t n = static_cast<size_t>(0.12 * kSampleRate);
        std::vector<float> drop(n);
        double phase = 0.0;
        for (size_t k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / kSampleRate;
            // The pitch rises by a factor of 1.8 in the first 30 ms, such as from 500 to 900 Hz,
            // then holds.
            double f = from * std::pow(1.8, std::min(1.0, t / 0.03));
            // Phase is accumulated because the frequency changes; computing sin(2πft) directly
            // would bend the sweep wrongly.
            phase += 2.0 * kPi * f / kSampleRate;
            drop[k] = static_cast<float>(std::min(1.0, t / 0.002) * std::exp(-t / 0.025) * std::sin(phase));
        }
        b.mix(drop, at, static_cast<float>(level * rng.range(0.4, 0.9)));
    }
}

}  // namespace

SoundBuffer MusicTrack::render(const Style& style, float peak) {
    const double beat = 60.0 / style.bpm;
    const int bars = static_cast<int>(style.chords.size());
    SoundBuffer b(bars * 4 * beat, true);
    Composer composer(style);

    // Melody.
    for (const Note& n : composer.melody()) {
        double hz = Instrument::midiHz(composer.midiOf(n.degree));
        // The whole melody is composed before the first note is rendered, so changes to the
        // accompaniment leave the tune alone. Holding 92% of the written length leaves a small gap
        // between notes.
        std::vector<float> v =
            Instrument::note(style.lead, hz, n.beats * beat * 0.92, n.velocity, composer.seed());
        b.mix(v, n.beat * beat + composer.humanise(), style.leadGain);
    }

    // Bass and accompaniment, bar by bar.
    const Timbre acc = style.accompanimentTimbre;
    const float ag = style.accompanimentGain;
    for (int i = 0; i < bars; ++i) {
        const Chord& c = style.chords[static_cast<size_t>(i)];
        int third = c.quality == 'M' ? 4 : c.quality == 'm' ? 3 : 2;
        // Roots more than six semitones up drop an octave, which keeps the chords close together:
        // with tonic 65, root 9 gives 65 - 12 - 3 = 50 and the bass an octave lower, 38.
        int root = style.tonic - 12 + (c.root > 6 ? c.root - 12 : c.root);  // accompaniment octave
        double t0 = i * 4 * beat;
        auto play = [&](Timbre timbre, int midi, double atBeats, double holdBeats, float v, float gain) {
            b.mix(Instrument::note(timbre, Instrument::midiHz(midi), holdBeats * beat, v * composer.jitter(),
                                   composer.seed()),
                  t0 + atBeats * beat + composer.humanise(), gain);
        };
        // A soft bass under every bar.
        play(Timbre::Pad, root - 12, 0.0, 3.8, 0.8f, style.bassGain);

        switch (style.accompaniment) {
            case Accompaniment::Arpeggio: {
                // Fifth, octave and the third above it, twice per bar; beats 1 and 3 are left to
                // the bass.
                const int offsets[] = {7, 12, 12 + third, 7, 12, 12 + third};
                const double at[] = {0.5, 1.0, 1.5, 2.5, 3.0, 3.5};
                for (int k = 0; k < 6; ++k) play(acc, root + offsets[k], at[k], 0.5, 0.5f, ag);
                break;
            }
            case Accompaniment::Plucks:
                play(acc, root, 0.0, 2.0, 0.85f, ag);
                play(acc, root + 7, 2.0, 2.0, 0.65f, ag);
                play(acc, root + 12 + third, 1.5, 0.5, 0.45f, ag);
                play(acc, root + 12, 2.5, 0.5, 0.4f, ag);
                play(acc, root + 19, 3.5, 0.5, 0.4f, ag);
                break;
            case Accompaniment::HeldChords:
                play(acc, root, 0.0, 3.9, 0.55f, ag);
                play(acc, root + third, 0.0, 3.9, 0.45f, ag);
                play(acc, root + 7, 0.0, 3.9, 0.45f, ag);
                break;
            case Accompaniment::Sparse:
                play(Timbre::Pad, root + 7, 0.0, 3.9, 0.5f, ag);
                // Odd bars only, alternating between the chord's third (or second) and its fifth.
                if (i % 2 == 1) play(acc, root + 24 + (i % 4 == 1 ? third : 7), 2.0, 1.0, 0.45f, ag);
                break;
            case Accompaniment::Rolled:
                // Dividing by the beat cancels the multiplication in play, so the notes of a roll
                // stay 60 ms apart at any tempo. The second roll is softer.
                for (double at : {0.0, 2.0}) {
                    const int offsets[] = {0, 7, 12 + third, 19};
                    for (int k = 0; k < 4; ++k)
                        play(acc, root + offsets[k], at + k * 0.06 / beat, 1.9, at == 0.0 ? 0.5f : 0.38f, ag);
                }
                break;
        }
    }

    // Comes before the reverb so that the repeats get the same room as the notes.
    if (style.echoBeats > 0.0) Reverb::echo(b.samples(), style.echoBeats * beat, 0.32f, 0.28f, true);
    Reverb(style.reverbSize, 0.8, 0.35).apply(b.samples(), style.reverbWet, true);
    if (style.rain > 0.0f) {
        // A separate generator keeps the rain's draws apart from those of the composer.
        Rng rng(style.seed * 7 + 3);
        addRain(b, style.rain, rng);
    }
    // Plucked and struck attacks stand far above the body of the sound; taming them lets
    // every track sit at about the same loudness under the same quiet peak.
    b.compress(0.3f, 3.0f, 0.0005, 0.15);
    // Same loudness for every season where the peak allows it: sustained tunes (the flute)
    // are brought down to the level of the plucked ones instead of all peaking alike.
    const float loudness = peak * 0.24f;  // about 12.4 dB below the peak
    // The second value is the peak at which the RMS would equal the target. For a peak limit of
    // 0.25 the target is 0.06: a buffer with peak 0.8 and RMS 0.2 is set to 0.24, while RMS 0.1
    // would ask for 0.48 and is held at 0.25. The floor avoids dividing by zero on silence.
    b.normalise(std::min(peak, b.peak() * loudness / std::max(1e-9f, b.rms())));
    return b;
}

}  // namespace assetgen::audio
