#pragma once
// AudioDevice: what a backend supplies to make sound (the SDL backend plays through
// SDL_mixer; the headless backend records). AudioEngine is its only caller, on the game
// thread; ids are chosen by AudioEngine and are never reused within a run.
//
// Paths are full paths already resolved through FileUtils. Volumes are 0..1.

#include <string>

namespace pf {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Decodes a file ahead of play; false when it cannot be read or decoded.
    virtual bool preload(const std::string& fullPath) = 0;
    // Forgets a preloaded file (sounds playing from it are stopped first by the engine).
    virtual void uncache(const std::string& fullPath) = 0;
    // Starts a sound; false when it cannot be played.
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    // True while the sound is still sounding (a one-shot sound ends on its own).
    virtual bool isPlaying(int id) const = 0;
    // A frame of dt seconds has passed. A device that plays for real keeps its own time and
    // ignores it; the recording device ends the one-shot sounds that have played to their end.
    virtual void advance(float dt) { (void)dt; }
};

}  // namespace pf
