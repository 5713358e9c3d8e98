#pragma once
// SdlAudioDevice: the AudioDevice of the desktop program, playing through SDL_mixer.
//
// One-shot sounds are decoded whole (Mix_Chunk, cached by path) and mixed on one of 32
// channels. A looped sound streams as SDL_mixer's single music track when that is free
// (music files are long), and otherwise loops as a decoded chunk on a channel.
//
// open() initialises the SDL audio subsystem and the mixer (loaded then: MixerApi). Where there is no sound
// device (SoundOutputProbe finds nothing to play through, so SDL's audio is not even started; or the driver
// lists none, or the mixer cannot open one) it logs one line and the device becomes silent: play() still
// answers true (so the game logs nothing more and carries on) and the sound counts as finished at once.
//
// Owns every chunk and music it decoded and frees them in close(). Game thread only; the
// mixer's own thread is never called back into.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace pf {

struct MixerApi;

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice() override;

    // Opens the sound output; false (device silent, one log line) when there is none.
    bool open();
    void close();
    bool silent() const { return !open_; }

    bool preload(const std::string& fullPath) override;
    void uncache(const std::string& fullPath) override;
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    bool isPlaying(int id) const override;

private:
    static constexpr int kChannels = 32;
    static constexpr int kMusic = -1;  // the "channel" of the streamed music track

    struct Playing {
        int channel = kMusic;
        std::string fullPath;
    };
    Mix_Chunk* chunk(const std::string& fullPath);
    const Playing* find(int id) const;

    const MixerApi* mix_ = nullptr;  // while open
    bool open_ = false;
    bool initialisedSubsystem_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;     // the track playing in the music slot, owned
    int musicId_ = -1;               // the id that owns the music slot
    std::vector<int> channelOwner_;  // id of the sound last started on each channel
    std::map<int, Playing> playing_;
};

}  // namespace pf
